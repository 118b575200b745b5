#include "engine/scene/Frame.h"

// A tool that watches the save's writes from outside the process defines this function, to learn where the actions of
// one frame end: a frame's end is the only moment at which no action of the game is half done. The game itself
// defines nothing, and then the call is never made.
extern "C" __attribute__((weak)) void QoxaSaveBetweenActions();

namespace {

const FrameHook boundary(FramePhase::End, [] {
    if (QoxaSaveBetweenActions)
        QoxaSaveBetweenActions();
});

}
