#pragma once

#include "data/Rows.h"
#include "engine/scene/Frame.h"
#include "runtime/Ptr.h"

#include <functional>

class GameController;
class Object;

namespace SeasonPass {

/// The one object of a timed feature's kind for the present run (the season, the fund, the stash); empty until one is
/// put there. Each holds its run's files and reads its run's save, so the engine's shutdown lets it go: the next launch
/// in the process starts without one, as a new process would, and reads its own. Main thread only.
template <class T> Ptr<T>& OfTheRun()
{
    static Ptr<T> current;
    static const FrameHook forget(FramePhase::Shutdown, [] { current = nullptr; });
    return current;
}

/// The run's object of that kind, made on first use.
template <class T> Ptr<T> MadeForTheRun()
{
    auto& current = OfTheRun<T>();
    if (!current)
        current = New<T>();
    return current;
}

/// The player's row, where the timed features keep what she has of them; none before the save is open.
Ptr<DB::UserData> Player();

/// Calls `switched` with the game once its remote switches have come, or have failed to and stand at their defaults,
/// which a timed feature reads to know whether it runs and which version of its files it fetches. Nothing is called
/// without the game's remote switches, nor once `owner` has gone.
void OnRemoteSwitches(Object* owner, std::function<void(GameController& game)> switched);

}
