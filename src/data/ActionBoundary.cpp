#include <dlfcn.h>

#include "engine/scene/Frame.h"

// A tool that watches the save's writes from outside the process defines this function, to learn where the actions of
// one frame end: a frame's end is the only moment at which no action of the game is half done. The game itself
// defines nothing, and then the call is never made. It is looked up by name among what the process has loaded, as the
// release program holds the game's code itself and a weak reference from a program would be bound when it is linked.
extern "C" using SaveBetweenActions = void();

namespace {

const FrameHook boundary(FramePhase::End, [] {
    static SaveBetweenActions* const hook =
        reinterpret_cast<SaveBetweenActions*>(dlsym(RTLD_DEFAULT, "QoxaSaveBetweenActions"));
    if (hook)
        hook();
});

}
