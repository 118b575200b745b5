#pragma once

#include "engine/scene/Component.h"
#include "runtime/Enum.h"
#include "runtime/Signal.h"
#include "runtime/time/DateTime.h"

enum class PrimaryTimeProvider { LOCAL_TIME_ONLY, NETWORK_ONLY, NETWORK_OR_LOCAL };
DESCRIBE_ENUM(PrimaryTimeProvider, LOCAL_TIME_ONLY, NETWORK_ONLY, NETWORK_OR_LOCAL)

enum class TimeProvider { LOCAL, NETWORK, NONE };
DESCRIBE_ENUM(TimeProvider, LOCAL, NETWORK, NONE)

/// The date, in UTC, by which dated events run: taken once from a source, and then moved on a second at a time.
/// The first scene holds one; a second destroys its own object.
class TimeManager : public Component {
public:
    using Answer = std::function<void(TimeProvider, DateTime)>;

    /// Asks the network for the date and answers with it, or with nothing when there is none. The game sets it at
    /// start; without it the network has no date.
    using NetworkSource = std::function<void(std::function<void(std::optional<DateTime>)>)>;
    static void SetNetworkSource(NetworkSource source);

    static Handle<TimeManager> Instance();

    ::PrimaryTimeProvider PrimaryTimeProvider = ::PrimaryTimeProvider::LOCAL_TIME_ONLY;
    /// NONE until Init has its answer.
    TimeProvider CurrentTimeProvider = TimeProvider::NONE;
    /// The date that the source gave.
    DateTime LastUpdateTime;
    /// The seconds ticked since.
    float GameTime = 0;
    Signal<> OnGameTimeTick;

    /// Asks the source. The callback runs before the date is taken over.
    void Init(Answer callBack = nullptr);

    /// Includes the developer's day offset.
    DateTime CurrentTime() const;
    /// Both ends count.
    bool IsBetween(DateTime startTime, DateTime endTime) const;
    TimeSpan LocalTimeDiff() const;
    std::string TimeString() const { return LastUpdateTime.ToString(); }
    void AddDay(int day) { LastUpdateTime = LastUpdateTime.AddDays(day); }

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnPause(bool paused) override;
    void OnNetworkTime(std::optional<DateTime> date, const Answer& callBack);
    void Announce(TimeProvider provider, DateTime date, const Answer& callBack);
    /// Restarts the ticks' count; from then on GameTime follows the real time that has passed.
    void StartCounting();
    /// Seconds of real time since the count started.
    float Counted() const;

    /// The real time, as the engine tells it, at which the count started. The engine's time runs on over a relaunch
    /// in the same process, so the count starts at each launch's own beginning rather than at that of the process.
    float _countedFrom = 0;
};
