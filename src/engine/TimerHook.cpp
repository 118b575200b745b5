#include "engine/scene/Frame.h"
#include "runtime/threading/Timer.h"

namespace {

// First in the frame, so that a delay started in one frame cannot end in the same.
const FrameHook pollTimers(FramePhase::Begin, Timer::Poll, -100);

}
