#pragma once

#include "runtime/time/DateTime.h"

#include <functional>
#include <optional>
#include <string>

namespace Vessa {

/// The seconds that the player's shop has been running, counted across sessions, and the back end's date.
/// Any thread may use it. Callbacks run outside its lock: a waiting one on the thread that sets the server time.
class GameTime {
public:
    enum class LOG { CHAT };

    GameTime() = delete;

    /// What the game supplies, set at start. `FakeServerTime` is a developer's fixed server date, "yyyyMMdd" or empty,
    /// read on the main thread. `AskServerTime` asks the back end for its date and answers it, or none when that
    /// failed. Without them the date is the real one, and known only once it is set.
    struct Sources {
        std::function<std::string()> FakeServerTime;
        std::function<void(std::function<void(std::optional<DateTime>)>)> AskServerTime;
    };
    static void SetSources(Sources sources);

    /// The stored time, plus the time away, plus the time played since Calculate.
    static float CurrentGameTime();
    /// Sets the clock at sign-in and at each resume. The dates are UTC.
    static void Calculate(float previousGameTime, DateTime signOut, DateTime now);
    static float GetElapsedOfflineGameTime(DateTime signOut, DateTime now);
    static bool Calculated();
    /// The next Calculate is the first of a session again.
    static void Reset();

    /// The engine's scaled time and its scale, as of this frame.
    static float Time();
    static float TimeScale();
    /// Since the server time was set, or the game last paused.
    static float TimeSinceReturn();
    /// What the last Calculate found.
    static float PreviousGameTime();
    static float ElapsedOfflineGameTime();
    static float TotalPausedGameTimeWithinSession();
    static float StartTime();

    /// The minimum date until it is known. The game controller's FakeServerTime overrides it.
    static DateTime StartGameServerTime();
    /// Calls those who wait. Setting the minimum date makes it unknown again.
    static void SetStartGameServerTime(DateTime date);
    static bool IsStartGameServerTimeReady();
    /// The server's start time plus TimeSinceReturn.
    static DateTime ServerNow();
    /// The server's start time plus all play and pauses since it was set: unlike ServerNow, it never steps back.
    static DateTime RunningServerTime();
    /// Gives the server's present date: at once when it is known, else when the back end has answered, which offline
    /// is never. A later call with the same id replaces a waiting callback. `force` asks again while a request is out.
    static void GetServerTime(const std::string& id, std::function<void(DateTime)> callBack, bool force = false);

    static float StartRecordTimer(LOG log);
    /// The time since its start; 0 when it has none.
    static float EndRecordTimer(LOG log);

    /// For the runner.
    static void Advance(float time, float timeScale, float frameTime);
    static void ClearTimeSinceReturn();
    /// Back to the state at the start of the process, dropping those who wait.
    static void Clear();
};

}
