/*
 * Picks the daily specials, keeps them for the day and works out their dates and prices.
 * DailySpecialItems is the centre: it returns the set in memory, else rebuilds it from the ids
 * stored for today, else chooses a new one and stores it. The server's date decides what today is,
 * so until that is known there are no specials, and nothing is remembered about their absence.
 * Dated dresses can come round again in a cycle, which DailyDateOf resolves. Discounts are not
 * stored but derived from the stored day and the item id.
 */
#include "player/UserDataService.State.h"

#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/economy/GeneralConfig.h"
#include "data/user/UserData.h"
#include "features/dressup/CurrentlyWornItem.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/time/GameTime.h"
#include "player/GameServices.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Recurrence.h"

namespace {

using Specials = OrderedMap<int, Ptr<IDressupObject>>;

// The limit of one TakePicks call. A day on which new dresses are scheduled as well draws twice,
// so it can have up to 8.
constexpr int PicksPerDay = 4;

bool IsServerTimeKnown()
{
    return Vessa::GameTime::IsStartGameServerTimeReady();
}

DateTime ServerDay()
{
    return Vessa::GameTime::StartGameServerTime().Date();
}

std::string StoredDay()
{
    return UserConfigService::Instance()->GetString(UserConfigKey::LastSaleItemDate);
}

bool IsScheduled(const IDressupObject& object)
{
    // The minimum date stands for having no date.
    return object.GetDailyLimitedDate() != DateTime::MinValue();
}

// A special must be within the player's level and not yet owned, and must not belong to a quest,
// an event, a VIP level, a mystery item or a deal. Dated objects are left out because they come in
// on their own day.
bool IsCandidate(UserDataService& service, const IDressupObject& object)
{
    const int itemId = object.GetItemId();
    return itemId > 0 && !IsScheduled(object) && !object.GetIsHidden() && object.GetUnlockQuestId() == 0 &&
           object.GetQuestEventId() == 0 && object.GetMinVipLevel() == 0 &&
           service.UserData()->UserLevel >= object.GetUnlockLevel() && !service.HasUserUnlockItem(object) &&
           !service.IsMysteryItem(object.GetUnlockType(), itemId) &&
           !service.IsSpecialDealOrVIPItem(UnlockTypeEnum::Item, itemId);
}

// Takes the picks out of the caller's list, so a second call cannot draw them again. Gives fewer
// than four when the candidates run out.
RowList<IDressupObject> TakePicks(RowList<IDressupObject>& candidates, Random& random)
{
    RowList<IDressupObject> picks;
    while (picks.size() < PicksPerDay && !candidates.empty()) {
        picks.push_back(random.Pick(candidates));
        RemoveFirst(candidates, picks.back());
    }
    return picks;
}

// Called once for each row type an object might be; the cast that does not fit gives null and is
// ignored.
template <class Row> void ScheduleForToday(const Ptr<Row>& row)
{
    if (row) {
        row->DailyLimitedDate = Clock::UtcNow();
        row->Save();
    }
}

Specials ChooseSpecials(UserDataService& service, int seed)
{
    RowList<IDressupObject> objects;
    Append(objects, service.ProductList().Values());
    Append(objects, service.GetYouCustomizationList());
    auto candidates = Filter(objects, [&](const auto& object) { return IsCandidate(service, *object); });

    // The seed comes from the day, so the same day and the same candidates in the same order give
    // the same picks.
    Random random(seed);
    auto chosen = TakePicks(candidates, random);
    // Either new dresses are given today's date and added, or the ones already due today are.
    if (service.RandomDailyNewItemIfNoItemToday) {
        for (const auto& object : TakePicks(candidates, random)) {
            ScheduleForToday(object.As<DB::Product>());
            ScheduleForToday(object.As<DB::YouCustomization>());
            chosen.push_back(object);
        }
    } else {
        Append(chosen, Filter(objects, [&](const auto& object) { return service.IsDailyItemForToday(*object); }));
    }

    Specials specials;
    // The first object with an item id wins; a later one with the same id is dropped.
    for (const auto& object : chosen)
        specials.try_emplace(object->GetItemId(), object);
    return specials;
}

// An id is tried as a product, then as a look, then as a contest reward, which needs a wrapper to
// act as a dressup object. An id that fits none of these is left out.
Specials RestoreSpecials(UserDataService& service, const std::vector<int>& itemIds)
{
    Specials specials;
    for (const int id : itemIds) {
        if (const auto product = service.GetProductByItemId(id))
            specials.try_emplace(id, product);
        else if (const auto look = service.GetYouCustomizationByItemId(id))
            specials.try_emplace(id, look);
        else if (const auto item = service.GetItem(id); item && service.IsContestRewarditem(id))
            specials.try_emplace(id, New<CurrentlyWornItem>(item));
    }
    return specials;
}

template <class Row> bool IsFreeAs(const IDressupObject& object)
{
    const auto* row = dynamic_cast<const Row*>(&object);
    return row && row->GemCost == 0 && row->CoinCost == 0;
}

// Products are judged by their design costs, the other kinds by their coin and gem cost. An object
// of none of these types does not count as free.
bool IsFree(const IDressupObject& object)
{
    if (const auto* product = dynamic_cast<const DB::Product*>(&object))
        return product->GemDesignCost == 0 && product->DesignCost == 0;
    return IsFreeAs<DB::YouCustomization>(object) || IsFreeAs<DB::Pose>(object) || IsFreeAs<DB::Expression>(object);
}

}

const Specials& UserDataService::DailySpecialItems()
{
    static const Specials None;
    auto& specials = _state->DailySpecials;
    // Asked before the set in memory, so a lock also hides specials that were already chosen.
    if (GameServices::IsDailySpecialLocked())
        return None;
    if (specials)
        return *specials;
    if (!IsServerTimeKnown())
        return None;

    const std::string day = ServerDay().ToString(DailySpecialDateFormat);
    // A stored list counts only if it is from today and has ids in it; otherwise the day is drawn
    // anew.
    if (const auto storedIds = ReadIdList(UserConfigKey::LastSaleItemList); StoredDay() == day && !storedIds.empty())
        return specials.emplace(RestoreSpecials(*this, storedIds));

    // The day doubles as the seed, so its format has to read as a whole number.
    specials = ChooseSpecials(*this, ParseInt(day));
    SetIsWaitingToShowDailyPanelForToday(true);
    SetIsWaitingToShowDailyDressupPanelForToday(true);
    UserConfigService::Instance()->SetArrayList(UserConfigKey::LastSaleItemList, Json::ListOf(specials->Keys()));
    // Written after the list, because it is the stored day that declares the list to be today's.
    UserConfigService::Instance()->SetString(UserConfigKey::LastSaleItemDate, day);
    return *specials;
}

void UserDataService::ResetDailySpecialItems()
{
    // Forgets only the set in memory. The stored ids remain, so on the same day the next call
    // restores the same specials.
    _state->DailySpecials.reset();
}

bool UserDataService::IsDailySpecialItemAvailable()
{
    return !DailySpecialItems().empty();
}

bool UserDataService::IsWaitingToShowDailyPanelForToday() const
{
    return UserConfigService::Instance()->GetBool(UserConfigKey::IsWaitingToShowDailyPanelForToday);
}

void UserDataService::SetIsWaitingToShowDailyPanelForToday(bool isWaiting)
{
    UserConfigService::Instance()->SetBool(UserConfigKey::IsWaitingToShowDailyPanelForToday, isWaiting);
}

bool UserDataService::IsWaitingToShowDailyDressupPanelForToday() const
{
    return UserConfigService::Instance()->GetBool(UserConfigKey::IsWaitingToShowDailyDressupPanelForToday);
}

void UserDataService::SetIsWaitingToShowDailyDressupPanelForToday(bool isWaiting)
{
    UserConfigService::Instance()->SetBool(UserConfigKey::IsWaitingToShowDailyDressupPanelForToday, isWaiting);
}

TimeSpan UserDataService::DailySpecialTimeRemaining() const
{
    // Counts to the midnight that ends the stored day: 4 hours at 20:00 server time, and a
    // negative span once that day is over.
    if (const auto day = DateTime::TryParseExact(StoredDay(), DailySpecialDateFormat))
        return day->AddDays(1) - Vessa::GameTime::ServerNow();
    Log::Error("The day of the daily specials is unreadable: '{}'", StoredDay());
    return TimeSpan::Zero();
}

bool UserDataService::IsDailyItem(const IDressupObject& object)
{
    return DailySpecialItems().contains(object.GetItemId());
}

bool UserDataService::IsDailyOnSaleItem(const IDressupObject& object)
{
    // A dated dress is among the specials without being on sale.
    return IsDailyItem(object) && !IsScheduled(object);
}

// Gives the date on which a dated object appears in the current round. In a 30-day cycle, a dress
// dated to day 5 returns on day 35. An object with no date, or one outside the cycle, keeps the
// date it has.
DateTime UserDataService::DailyDateOf(const IDressupObject& object)
{
    const DateTime date = object.GetDailyLimitedDate().Date();
    if (date == DateTime::MinValue() || !IsServerTimeKnown())
        return date;
    const auto setting = [&](DB::GeneralConfigType key) {
        const auto row = FindRow(GeneralConfigList(), &DB::GeneralConfig::Key, EnumName(key));
        return row ? row->Value : std::string();
    };
    const auto start = DateTime::TryParse(setting(DB::GeneralConfigType::DailyLimitedCycleStart));
    const int days = TryParseInt(setting(DB::GeneralConfigType::DailyLimitedCycleDays)).value_or(0);
    // The window includes its first day and excludes the day after its last: with 30 days, day 30
    // repeats and day 31 does not. Missing or unreadable settings turn the cycle off.
    if (!start || days <= 0 || date < start->Date() || date >= start->Date().AddDays(days))
        return date;
    // The run ends one second before midnight, so that it does not touch the next day.
    const auto run = OccurrenceAt(date, date.AddDays(1).AddSeconds(-1), days, ServerDay());
    return run ? run->Start : date;
}

bool UserDataService::IsDailyItemForToday(const IDressupObject& object)
{
    if (!IsServerTimeKnown())
        return false;
    const DateTime today = ServerDay();
    if (object.GetDailyLimitedDate().Date() == today)
        return true;
    if (DailyDateOf(object) != today)
        return false;
    // A day that has dresses of its own date, outside the cycle, keeps the cycle's dress of the day away.
    const auto ownDay = [&](const auto& row) { return row->GetDailyLimitedDate().Date() == today; };
    return std::ranges::none_of(ProductList().Values(), ownDay) &&
           std::ranges::none_of(GetYouCustomizationList(), ownDay);
}

bool UserDataService::IsOutDatedDailyTItem(const IDressupObject& object)
{
    // An object without a date cannot be out of date, and a cheating player is not held to dates.
    return IsScheduled(object) && !UserData()->IsCheating && !IsDailyItemForToday(object);
}

float UserDataService::GetDiscountPercent(const IDressupObject& object) const
{
    // Seeded with day and item, so an item has one discount all day wherever it is asked for.
    const int percent = Random(TryParseInt(StoredDay()).value_or(0) + object.GetItemId()).Next(10, 71);
    // Rounds to steps of 5: a draw of 38 is 7.6 steps, which becomes 8, so 40 percent or 0.4.
    return static_cast<float>(RoundAway(percent / 5.0) * 5) / 100;
}

int UserDataService::GetDailySpecialCost(const IDressupObject& object, int normalCost) const
{
    // At a discount of 0.35, a normal cost of 200 becomes 130.
    return IsFree(object) ? 0 : RoundToEven((1 - GetDiscountPercent(object)) * static_cast<float>(normalCost));
}
