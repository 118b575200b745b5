#include "app/GameIcon.h"
#include "app/boot/SplashPictures.h"
#include "engine/host/Host.h"

#include <malloc.h>

int main(int argc, char** argv)
{
    // Large buffers (decoded pictures, files read whole, the driver's textures) go back to the system when freed. Left
    // to itself the allocator raises this bound after each such free and keeps later ones on the heap, which they
    // fragment: the first hour then peaked some 20 MB higher.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // Every thread that allocates would otherwise get a heap of its own, up to eight a core: the workers, the driver's
    // drawing threads and the sound's. What one frees stays there for it alone, so the first day peaked some 8 MB
    // higher. A few heaps shared between them cost no time that shows.
    mallopt(M_ARENA_MAX, 4);
    return Host::Main(argc, argv,
                      {.Title = "Qoxa",
                       .FirstScene = "Splash",
                       .FirstPictures = {Vessa::SplashPictures::Background, Vessa::SplashPictures::Loading},
                       .Icon = DrawGameIcon(128)});
}
