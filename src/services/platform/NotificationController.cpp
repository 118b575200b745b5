/*
 * Schedules the device's notifications when the game pauses and clears them when it resumes.
 * `OnPause` drives both: `ScheduleNotifications` starts from an empty schedule, then lets the
 * kinds that are switched on add theirs, and ends with the comeback messages. They all go through
 * `ScheduleNotification`, which drops a moment that is not in the future. Until the first frame
 * has registered the channel, nothing is scheduled or cancelled. The switches themselves are kept
 * in `UserConfigService`.
 */
#include "services/platform/NotificationController.h"

#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/Slot.h"
#include "data/catalogue/Product.h"
#include "data/contests/Contest.h"
#include "data/quests/EventNotification.h"
#include "data/user/UserData.h"
#include "data/user/UserSlot.h"
#include "device/Notifications.h"
#include "features/contests/ContestService.h"
#include "features/events/MysteryService.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/sqlite/TableQuery.h"
#include "foundation/time/GameTime.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/ObservableList.h"
#include "runtime/reflection/Describe.h"
#include "runtime/time/Clock.h"

namespace {
constexpr int SecondsPerDay = 86400;
// Applied to results and to starts separately, so one pass can schedule up to 40 for contests.
constexpr std::size_t MostContestNotifications = 20;

// Days away from the game, and the text for that day. Each pass schedules them anew, so they count
// from the latest pause: 2 days are 172800 s, and 360 days are 31104000 s, which still fits an
// int.
constexpr std::pair<int, const char*> ComebackDay[] = {
    {2, "Collect your boutique profits!"},     {4, "New shoppers have arrived!"},
    {7, "Boss it’s me Eva. Any new orders?"},  {14, "Stylish new fashions - try them!"},
    {21, "Forget Bob, you’ve a shop to run!"}, {30, "New lingerie collection added!"},
    {60, "Gema’s asked for her boss! Help!"},  {90, "New arrivals- over 3000 fashions!"},
    {120, "Need a break from a tough day?"},   {180, "Lunch can wait, your shop can’t!"},
    {360, "Collect your special bonus now!"},
};

// Only a value of exactly 1 is on; `byDefault` is passed as 1 or 0.
bool IsOn(const char* key, bool byDefault = true)
{
    return UserConfigService::Instance()->GetInt(key, byDefault) == 1;
}

// Switching a kind on also allows notifications as a whole, because `ScheduleNotifications` would
// otherwise return before reaching that kind. Switching it off leaves the general permission as it
// is.
void SwitchKind(const char* key, bool isOn)
{
    if (isOn)
        UserConfigService::Instance()->SetBool(UserConfigKey::IsAllowNotification, true);
    UserConfigService::Instance()->SetBool(key, isOn);
}

/// The contests that pass the test and whose moment is still to come, the soonest first.
std::vector<Ptr<DB::Contest>> Upcoming(int64_t DB::Contest::* moment,
                                       const std::function<bool(const DB::Contest&)>& test)
{
    const auto service = GameController::Instance()->ContestService;
    auto contests = service->ContestDictionary().Values();
    std::erase_if(contests, [&](const Ptr<DB::Contest>& contest) {
        // A moment equal to the server's time already counts as past.
        return (*contest).*moment <= service->ServerTime() || !test(*contest);
    });
    std::ranges::stable_sort(contests, {}, moment);
    // Cut after sorting, so the latest contests are the ones dropped. The minimum matters: 25
    // contests become 20, but 3 stay 3, where a plain resize to 20 would append empty pointers.
    contests.resize(std::min(contests.size(), MostContestNotifications));
    return contests;
}
}

bool NotificationController::IsAskedNotification() const
{
    return IsOn(UserConfigKey::IsAskedNotication);
}
void NotificationController::SetIsAskedNotification(bool isOn)
{
    UserConfigService::Instance()->SetBool(UserConfigKey::IsAskedNotication, isOn);
}
bool NotificationController::IsAllowNotification() const
{
    return IsOn(UserConfigKey::IsAllowNotification);
}
void NotificationController::SetIsAllowNotification(bool isOn)
{
    UserConfigService::Instance()->SetBool(UserConfigKey::IsAllowNotification, isOn);
}
bool NotificationController::IsScheduleFirstStockNotification() const
{
    return IsOn(UserConfigKey::IsScheduleFirstStockNotication);
}
void NotificationController::SetIsScheduleFirstStockNotification(bool isOn)
{
    SwitchKind(UserConfigKey::IsScheduleFirstStockNotication, isOn);
}
// Unlike the other kinds, this one is off by default, which leaves the field to the first-stock
// notification.
bool NotificationController::IsScheduleAllStockNotification() const
{
    return IsOn(UserConfigKey::IsScheduleAllStockNotication, false);
}
void NotificationController::SetIsScheduleAllStockNotification(bool isOn)
{
    SwitchKind(UserConfigKey::IsScheduleAllStockNotication, isOn);
}
bool NotificationController::IsScheduleChallengeResultNotification() const
{
    return IsOn(UserConfigKey::IsScheduleChallengeResultNotication);
}
void NotificationController::SetIsScheduleChallengeResultNotification(bool isOn)
{
    SwitchKind(UserConfigKey::IsScheduleChallengeResultNotication, isOn);
}
bool NotificationController::IsScheduleChallengeStartNotification() const
{
    return IsOn(UserConfigKey::IsScheduleChallengeStartNotication);
}
void NotificationController::SetIsScheduleChallengeStartNotification(bool isOn)
{
    SwitchKind(UserConfigKey::IsScheduleChallengeStartNotication, isOn);
}

// Reads off while the server time is not ready or the mystery is locked, whatever is stored, so it
// need not return what the setter wrote.
bool NotificationController::IsScheduleMysteryBoxNotication() const
{
    return Vessa::GameTime::IsStartGameServerTimeReady() && !GameController::Instance()->IsMysteryLocked() &&
           IsOn(UserConfigKey::IsScheduleMysteryBoxNotication);
}

void NotificationController::SetIsScheduleMysteryBoxNotication(bool isOn)
{
    SwitchKind(UserConfigKey::IsScheduleMysteryBoxNotication, isOn);
}

void NotificationController::OnFirstFrame()
{
    Notifications::RegisterChannel({"qoxa_chanel", "Default Game Channel", "Generic notifications"});
    // Set after the registration, as it opens the way for scheduling and cancelling.
    _isInited = true;
}

void NotificationController::OnPause(bool paused)
{
    Log::Info("{}:OnPause:{}", Name(), Value(paused));
    try {
        // An exception ends the pass: what was scheduled before it stays, and the kinds after it
        // are left out.
        paused ? ScheduleNotifications() : CancelNotifications();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void NotificationController::CancelNotifications()
{
    if (_isInited)
        Notifications::CancelAll();
}

void NotificationController::ScheduleNotifications()
{
    // The kinds below read the game's services, so before the game is initialised the schedule is
    // left untouched.
    if (!GameController::Instance() || !GameController::Instance()->IsInitialized)
        return;
    // Comes before the permission check, so that a player who has withdrawn the permission also
    // loses what was scheduled earlier. It also keeps repeated pauses from piling up duplicates.
    CancelNotifications();
    if (!IsAllowNotification())
        return;
    if (IsScheduleMysteryBoxNotication())
        ScheduleMysteryBoxNotication();
    // The two exclude each other: the notifications for all slots already include the first.
    if (IsScheduleAllStockNotification())
        ScheduleAllStockNotication();
    else if (IsScheduleFirstStockNotification())
        ScheduleFirstStockNotication();
    if (IsScheduleChallengeResultNotification())
        ScheduleChallengeResultNotication();
    // Only the starts need contests to be unlocked; the results are limited to contests that the
    // player has entered.
    if (IsScheduleChallengeStartNotification() && UserDataService::Instance()->IsContestUnlocked())
        ScheduleChallengeStartNotication();
    ScheduleGeneralComebackNotication();
}

void NotificationController::ScheduleNotification(int secondsFromNow, const std::string& text)
{
    if (secondsFromNow > 0 && _isInited)
        Notifications::Schedule({.Title = Vessa::ApplicationDetails::CurrentDetails()->DisplayName(),
                                 .Body = text,
                                 .DeliveryTime = Clock::Now().AddSeconds(secondsFromNow),
                                 .SmallIcon = "small_icon",
                                 .LargeIcon = "large_icon"});
}

void NotificationController::ScheduleMysteryBoxNotication()
{
    // The half percent on top makes the message come slightly after the box is ready: 1000 s
    // become about 1005 s.
    ScheduleNotification(
        Truncate(GameController::Instance()->MysteryService->RefreshRemainTime().TotalSeconds() * 1.005),
        "A mystery box is ready to open!");
}

void NotificationController::ScheduleAllStockNotication()
{
    ScheduleStockNotications(false);
}

void NotificationController::ScheduleFirstStockNotication()
{
    ScheduleStockNotications(true);
}

void NotificationController::ScheduleGeneralComebackNotication()
{
    for (const auto& [day, text] : ComebackDay)
        ScheduleNotification(day * SecondsPerDay, text);
}

void NotificationController::ScheduleStockNotications(bool onlyFirst)
{
    const auto player = UserDataService::Instance();
    auto slots = player->UserSlotList().Items();
    // Works on a copy of the list, so the player's slots are not touched. Slots that are empty or
    // already finished have nothing to announce.
    std::erase_if(slots, [&](const Ptr<DB::UserSlot>& slot) {
        return slot->IsEmpty() || player->GetSlotRemainingTime(slot) <= 0;
    });
    // The check for an empty list is required, as std::ranges::min is undefined on an empty range.
    if (onlyFirst && !slots.empty())
        slots = {std::ranges::min(slots, {}, [](const Ptr<DB::UserSlot>& slot) { return slot->ReceiveTime.Get(); })};
    for (const auto& slot : slots)
        ScheduleNotification(Truncate(player->GetSlotRemainingTime(slot)),
                             player->GetProduct(slot->ProductId)->Name + " ready in " +
                                 player->GetBoutique(slot->Slot->BoutiqueId)->BoutiqueName + ".");
}

void NotificationController::ScheduleChallengeResultNotication()
{
    const auto service = GameController::Instance()->ContestService;
    const auto isEntered = [&](const DB::Contest& contest) {
        return service->UserContestDictionary().contains(contest.ContestId);
    };
    // The message comes two days after the end: a contest that ends in 3600 s is announced in
    // 176400 s. `Upcoming` tests the end itself, so only contests still running or yet to start
    // are considered.
    for (const auto& contest : Upcoming(&DB::Contest::EndTimestamp, isEntered))
        ScheduleNotification(static_cast<int>(contest->EndTimestamp - service->ServerTime() + 2 * SecondsPerDay),
                             contest->Title + " results are in!");
}

void NotificationController::ScheduleChallengeStartNotication()
{
    const int level = UserDataService::Instance()->UserData()->UserLevel;
    // Both limits are inclusive: with levels 5 to 10, players of level 5 and of level 10 are told.
    const auto isOpenToPlayer = [&](const DB::Contest& contest) {
        return !contest.IsBlackListed && level >= contest.UnlockLevel && level <= contest.MaxLevel;
    };
    for (const auto& contest : Upcoming(&DB::Contest::StartTimestamp, isOpenToPlayer))
        ScheduleNotification(
            static_cast<int>(contest->StartTimestamp - GameController::Instance()->ContestService->ServerTime()),
            contest->Detail);
}

// Not part of the pass in `ScheduleNotifications`, whose cancelling also removes what this adds.
void NotificationController::ScheduleEventNotication()
{
    // The game's own now, in seconds since 1970 as the announcements' dates are, whatever the zone of the device.
    const int64_t now =
        GameController::Instance()->StartGameTimeInUTC().AddSeconds(Vessa::GameTime::Time()).ToUnixSeconds();
    auto events = UserDataService::Instance()->GetEventNotificationList();
    std::erase_if(events, [&](const Ptr<DB::EventNotification>& event) { return event->EventDateStamp() <= now; });
    std::ranges::stable_sort(events, {}, &DB::EventNotification::EventDateStamp);
    // The difference has 64 bits while the parameter is an int, so it is bounded here instead of
    // cast.
    for (const auto& event : events)
        ScheduleNotification(Saturate(event->EventDateStamp() - now), event->EventText);
}

DESCRIBE(NotificationController)
{
    Base<Component>();
}
