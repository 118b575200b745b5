/*
 * Refills the mystery boxes and picks on a repeating schedule and hands out tickets for player
 * actions. CheckAndUpdateNextGachaDate moves to the main thread, asks for the server time, refills
 * if the stored date has passed and then calls back. The date and the pick count live in the
 * player's data and are saved by RefillMysteryPicks. Cleanup, vote and gem spending tickets share
 * one draw with a waiting time for each, while assist tickets have none.
 */
#include "player/UserDataService.State.h"

#include "data/economy/GeneralConfig.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/user/UserData.h"
#include "features/events/MysteryService.h"
#include "foundation/time/GameTime.h"
#include "player/GameServices.h"
#include "runtime/MainThread.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"
#include "services/analytics/StatisticsService.h"

using namespace Korrin::Services;

namespace {

constexpr int BoxCount = 9;

void ReportRefill(const std::string& updateType, DateTime serverTime, DateTime nextRefill, TimeSpan elapsed)
{
    StatisticsService::Instance()->LogMysteryUpdateTime(updateType, serverTime, nextRefill,
                                                        Truncate(elapsed.TotalSeconds()));
}

/// Refills stay on the grid of whole periods that the missed one lay on.
int SecondsToNextRefill(TimeSpan overdue, float periodHours)
{
    // With a period of 8 hours and a refill 19 hours overdue, 3 hours of the running period are
    // gone and 5 remain, which gives 18000 seconds.
    const int seconds = Truncate((periodHours - std::fmod(overdue.TotalHours(), periodHours)) * 3600);
    const int wholePeriod = Truncate(periodHours * 3600);
    // A remainder under one second truncates to 0 and becomes a whole period. The extra second
    // makes up for the truncation, so the date does not fall short of the grid.
    return (seconds == 0 || seconds > wholePeriod ? wholePeriod : seconds) + 1;
}

/// The next date, the picks and the boxes are one commit: a date moved on without the boxes closed again would leave
/// the opened ones shut for a whole period.
void RefillWhenDue(UserDataService& service, MysteryService& mystery, DateTime serverTime)
{
    const auto player = service.UserData();
    if (mystery.WaitingToInitialize || player->NextMysteryBoxDate == DateTime::MinValue()) {
        service.Atomically([&] { mystery.InitializeMysteryBox(); });
        return;
    }
    const TimeSpan overdue = serverTime - player->NextMysteryBoxDate.Get();
    // Truncation goes towards zero, so a refill less than one second away already counts as due.
    if (Truncate(overdue.TotalSeconds()) < 0)
        return;
    service.Atomically([&] {
        player->NextMysteryBoxDate = serverTime.AddSeconds(SecondsToNextRefill(overdue, MysteryService::TimePeriod()));
        // Passes false because the date was just set on the grid; true would move it to a full
        // period from now. The save inside follows the new date.
        service.RefillMysteryPicks(false);
        mystery.RefreshBoxes(BoxCount);
    });
    ReportRefill("normal", serverTime, player->NextMysteryBoxDate, overdue);
}

}

int UserDataService::MaxMysteryPick()
{
    // A missing setting has been reported by the lookup; it counts as none, and is looked for again next time.
    const auto setting = [&](std::optional<int>& kept, DB::GeneralConfigType key) {
        if (!kept)
            kept = TryParseInt(GetGeneralConfigValue(key));
        return kept.value_or(0);
    };
    // The weekend is judged by the server's date, not the device's.
    const DayOfWeek day = Vessa::GameTime::ServerNow().DayOfWeek();
    const bool isWeekend = day == DayOfWeek::Saturday || day == DayOfWeek::Sunday;
    return setting(_state->MysteryBoxPickBase, DB::GeneralConfigType::MysteryBoxPickPerPeriodBase) +
           CurrentVIPLevelConfig()->ExtraGachaPick +
           (isWeekend ? setting(_state->MysteryBoxExtraForWeek, DB::GeneralConfigType::MysteryBoxExtraForWeekend) : 0);
}

void UserDataService::RefillMysteryPicks(bool refreshDate)
{
    const auto player = UserData();
    if (refreshDate) {
        const DateTime now = Vessa::GameTime::ServerNow();
        // Taken before the date is replaced, and negative if the refill was still ahead.
        const TimeSpan elapsed = now - player->NextMysteryBoxDate.Get();
        player->NextMysteryBoxDate = now.AddHours(MysteryService::TimePeriod());
        ReportRefill("speed_up", now, player->NextMysteryBoxDate, elapsed);
    }
    // Sets the picks instead of adding to them, so unused ones do not carry over.
    player->MysteryBoxPick = MaxMysteryPick();
    player->Save();
}

void UserDataService::CheckAndUpdateNextGachaDate(std::function<void(DateTime)> callback)
{
    // Off the main thread the whole call is posted there and this one returns at once, with the
    // callback still to come.
    if (!MainThread::IsCurrent()) {
        MainThread::Post(Weak(this, [this, callback] { CheckAndUpdateNextGachaDate(callback); }));
        return;
    }
    const auto check = [this, callback](DateTime serverTime) {
        if (const auto mystery = GameServices::Mystery())
            RefillWhenDue(*this, *mystery, serverTime);
        // Runs after any refill, and also when there is no mystery service.
        if (callback)
            callback(serverTime);
    };
    Vessa::GameTime::GetServerTime("CheckAndUpdateMystery", Weak(this, check), false);
}

int UserDataService::State::DrawTickets(DistinctProperty<DateTime>& dueDate, int minHours, int maxHours, int maxTickets)
{
    const DateTime now = Clock::SteadyUtcNow();
    // Nothing is drawn while mystery is locked or the waiting time runs, so the date stays as it
    // is.
    if (GameServices::IsMysteryLocked() || dueDate.Get() >= now)
        return 0;
    if (!TicketRandom)
        TicketRandom.emplace(Truncate((now - DateTime(now.Year(), 1, 1)).TotalSeconds()));
    // The + 1 lets maxHours itself be drawn, as the upper bound is exclusive.
    dueDate = now.AddHours(TicketRandom->Next(minHours, maxHours + 1));
    // Saves only the player's data, so dueDate has to be one of its properties.
    Service.UserData()->Save();
    return TicketRandom->Next(1, maxTickets + 1);
}

int UserDataService::GetTicketFromCleanup()
{
    return _state->DrawTickets(UserData()->NextCleanupTicketDate, 48, 120, 1);
}

int UserDataService::GetTicketFromVote()
{
    return _state->DrawTickets(UserData()->NextVoteTicketDate, 48, 120, 1);
}

int UserDataService::GetTicketFromSpendGem()
{
    // A shorter wait of 12 to 52 hours, and one or two tickets.
    return _state->DrawTickets(UserData()->NextSpendGemTicketDate, 12, 52, 2);
}

int UserDataService::GetTicketFromAssist(const QoxaCharacter& character)
{
    // Once mystery is unlocked, each call yields at least one ticket, since the assist draw does
    // not go below 1.
    return GameServices::IsMysteryLocked() ? 0 : assistTicketBonus(character);
}
