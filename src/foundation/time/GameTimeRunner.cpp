/*
 * Copies the engine's time and scale into GameTime as frames pass, and exposes three of its
 * readings for reflection.
 */
#include "foundation/time/GameTimeRunner.h"

#include "engine/scene/Time.h"
#include "foundation/time/GameTime.h"
#include "runtime/reflection/Describe.h"

namespace Vessa {

void GameTimeRunner::OnFirstFrame()
{
    // A frame time of 0 sets the clock without adding to TimeSinceReturn.
    GameTime::Advance(Time::SinceStart(), Time::Scale(), 0);
}

void GameTimeRunner::OnFrame()
{
    GameTime::Advance(Time::SinceStart(), Time::Scale(), Time::Delta());
}

void GameTimeRunner::OnPause(bool paused)
{
    // Cleared on pausing, not on resuming.
    if (paused)
        GameTime::ClearTimeSinceReturn();
}

}

DESCRIBE(Vessa::GameTimeRunner)
{
    Base<Component>();
    Accessor("CurrentTime", [](Type&) { return Vessa::GameTime::Time(); });
    Accessor("CurrentTimeScale", [](Type&) { return Vessa::GameTime::TimeScale(); });
    Accessor("CurrentTimeSinceReturn", [](Type&) { return Vessa::GameTime::TimeSinceReturn(); });
}
