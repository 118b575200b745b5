#include "app/GameIcon.h"
#include "app/boot/SplashPictures.h"
#include "engine/host/Host.h"

#include <csignal>
#include <malloc.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

/// The signals that end the game, as the kernel's mask of them.
constexpr unsigned long QuitSignals = (1UL << (SIGINT - 1)) | (1UL << (SIGTERM - 1)) | (1UL << (SIGHUP - 1));

/// The libraries' constructors take a tenth of a second and more on a busy machine, and a signal in that time would
/// end the process before the game has its handler. From here, before any of them runs, those signals wait, and the
/// host's handler takes them once it is in place. Only the loader comes before, which writes nothing. The call goes
/// straight to the kernel, for a sanitizer's wrappers may not be ready yet.
[[clang::no_sanitize("address", "thread", "undefined")]] void HoldQuitSignals(int, char**, char**)
{
    syscall(SYS_rt_sigprocmask, SIG_BLOCK, &QuitSignals, nullptr, sizeof QuitSignals);
}

[[gnu::used, gnu::section(".preinit_array")]] void (*const holdQuitSignals)(int, char**, char**) = HoldQuitSignals;

}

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
