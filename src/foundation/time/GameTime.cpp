/*
 * Keeps one lock-guarded record of play time and server date for the whole process. The runner
 * writes the frame's time through Advance, Calculate sets the play count at sign-in or resume, and
 * SetStartGameServerTime fixes the date and releases the waiting callbacks. Date queries first
 * refresh the fixed date, which only the main thread may read, and then work on the copy under the
 * lock.
 */
#include "foundation/time/GameTime.h"

#include "runtime/MainThread.h"
#include "runtime/OrderedMap.h"
#include "runtime/threading/Locked.h"

#include <map>

namespace Vessa {

namespace {

using Waiters = OrderedMap<std::string, std::function<void(DateTime)>>;

struct ClockState {
    bool Calculated = false;
    float Time = 0;
    float TimeScale = 1;
    float TimeSinceReturn = 0;
    float PreviousGameTime = 0;
    float ElapsedOfflineGameTime = 0;
    float TotalPausedGameTimeWithinSession = 0;
    float StartTime = 0;
    std::map<GameTime::LOG, float> RecordTimer;

    DateTime StartGameServerTime;
    float SessionTimeAtServerStart = 0;
    std::string FakeServerTime;
    Waiters Waiting;
    bool IsAskingServerTime = false;

    DateTime ServerStart() const
    {
        // A date that is not empty wins over the one set and is parsed afresh at each call.
        return FakeServerTime.empty() ? StartGameServerTime : DateTime::ParseExact(FakeServerTime, "yyyyMMdd");
    }
    float SessionTime() const { return Time + TotalPausedGameTimeWithinSession; }
    // A start less than one second after the minimum date counts as unknown.
    bool IsServerTimeReady() const { return ServerStart().Ticks() >= TimeSpan::TicksPerSecond; }
};

using LockedState = Locked<ClockState>;

/// Set once at start, on the main thread, before anyone asks.
GameTime::Sources& TheSources()
{
    static GameTime::Sources sources;
    return sources;
}

// The fixed date belongs to the main thread, so workers go by the copy that was made last.
void CopyFakeServerTime()
{
    if (!MainThread::IsCurrent())
        return;
    const auto& source = TheSources().FakeServerTime;
    // The right side of an assignment is evaluated first, so the source runs before the lock is
    // taken.
    LockedState()->FakeServerTime = source ? source() : "";
}

void OnServerTimeAnswer(std::optional<DateTime> date)
{
    // Cleared on failure too, so that the next GetServerTime may ask again; those who wait stay
    // registered.
    LockedState()->IsAskingServerTime = false;
    if (date)
        GameTime::SetStartGameServerTime(*date);
}

}

float GameTime::CurrentGameTime()
{
    const LockedState state;
    // With 100 stored, 50 away, a start at 10 and the engine now at 25, this gives 100 + 50 + 15 =
    // 165.
    return state->PreviousGameTime + state->ElapsedOfflineGameTime + (state->Time - state->StartTime);
}

void GameTime::Calculate(float previousGameTime, DateTime signOut, DateTime now)
{
    // Worked out before the lock, since TimeScale takes it too. A sign-out later than now counts
    // as no time away.
    const float offline = std::max(0.0f, GetElapsedOfflineGameTime(signOut, now));
    const LockedState state;
    state->PreviousGameTime = std::max(0.0f, previousGameTime);
    state->ElapsedOfflineGameTime = offline;
    // The first Calculate of a session gives 0 and later ones add up: resumes after 30 and then 20
    // seconds give 30 and then 50.
    state->TotalPausedGameTimeWithinSession = state->Calculated ? state->TotalPausedGameTimeWithinSession + offline : 0;
    // Play since the start begins again at zero, so previousGameTime must already hold the play up
    // to now.
    state->StartTime = state->Time;
    state->Calculated = true;
}

float GameTime::GetElapsedOfflineGameTime(DateTime signOut, DateTime now)
{
    return TimeScale() * static_cast<float>((now - signOut).TotalSeconds());
}

bool GameTime::Calculated()
{
    return LockedState()->Calculated;
}

void GameTime::Reset()
{
    LockedState()->Calculated = false;
}

float GameTime::Time()
{
    return LockedState()->Time;
}

float GameTime::TimeScale()
{
    return LockedState()->TimeScale;
}

float GameTime::TimeSinceReturn()
{
    return LockedState()->TimeSinceReturn;
}

float GameTime::PreviousGameTime()
{
    return LockedState()->PreviousGameTime;
}

float GameTime::ElapsedOfflineGameTime()
{
    return LockedState()->ElapsedOfflineGameTime;
}

float GameTime::TotalPausedGameTimeWithinSession()
{
    return LockedState()->TotalPausedGameTimeWithinSession;
}

float GameTime::StartTime()
{
    return LockedState()->StartTime;
}

DateTime GameTime::StartGameServerTime()
{
    CopyFakeServerTime();
    return LockedState()->ServerStart();
}

void GameTime::SetStartGameServerTime(DateTime date)
{
    // Taken out under the lock and called after it, so a callback may use GameTime or register
    // again.
    Waiters waiting;
    {
        const LockedState state;
        state->TimeSinceReturn = 0;
        state->StartGameServerTime = date;
        state->SessionTimeAtServerStart = state->SessionTime();
        if (date != DateTime::MinValue())
            std::swap(waiting, state->Waiting);
    }

    try {
        for (const auto& [id, callBack] : waiting)
            callBack(date);
    } catch (const std::exception&) {
        const LockedState state;
        // The batch waits again, but a callback registered meanwhile under the same id is kept
        // over the old one.
        for (const auto& [id, callBack] : waiting)
            state->Waiting.try_emplace(id, callBack);
        throw;
    }
}

bool GameTime::IsStartGameServerTimeReady()
{
    CopyFakeServerTime();
    return LockedState()->IsServerTimeReady();
}

DateTime GameTime::ServerNow()
{
    return StartGameServerTime().AddSeconds(TimeSinceReturn());
}

DateTime GameTime::RunningServerTime()
{
    CopyFakeServerTime();
    const LockedState state;
    // Set at session time 40 and read at 100, the date is 60 seconds after the start. The floor of
    // 0 keeps it from falling before the start.
    return state->ServerStart().AddSeconds(std::max(0.0f, state->SessionTime() - state->SessionTimeAtServerStart));
}

void GameTime::GetServerTime(const std::string& id, std::function<void(DateTime)> callBack, bool force)
{
    CopyFakeServerTime();
    std::optional<DateTime> serverNow;
    bool mustAsk = false;
    // The lock lasts to the end of the else branch, so no other thread can set the date between
    // the check and the registration.
    if (const LockedState state; state->IsServerTimeReady()) {
        serverNow = state->ServerStart().AddSeconds(state->TimeSinceReturn);
    } else {
        // The replaced callback leaves in the parameter, to die outside the lock.
        std::swap(state->Waiting[id], callBack);
        // The flag is raised whether or not `force` is set; without `force`, only the call that
        // finds it down asks.
        mustAsk = !std::exchange(state->IsAskingServerTime, true) || force;
    }

    if (serverNow)
        callBack(*serverNow);
    else if (mustAsk && TheSources().AskServerTime)
        TheSources().AskServerTime(OnServerTimeAnswer);
    else if (mustAsk)
        LockedState()->IsAskingServerTime = false;
}

void GameTime::SetSources(Sources sources)
{
    TheSources() = std::move(sources);
}

float GameTime::StartRecordTimer(LOG log)
{
    const LockedState state;
    return state->RecordTimer[log] = state->Time;
}

float GameTime::EndRecordTimer(LOG log)
{
    const LockedState state;
    return state->RecordTimer.contains(log) ? state->Time - state->RecordTimer[log] : 0;
}

void GameTime::Advance(float time, float timeScale, float frameTime)
{
    const LockedState state;
    state->Time = time;
    state->TimeScale = timeScale;
    state->TimeSinceReturn += frameTime;
}

void GameTime::ClearTimeSinceReturn()
{
    LockedState()->TimeSinceReturn = 0;
}

void GameTime::Clear()
{
    ClockState fresh;
    // The old state moves into `fresh` and dies after the lock is released, and the waiting
    // callbacks with it.
    std::swap(*LockedState().operator->(), fresh);
}

}
