/*
 * Holds the boosters in a map keyed by id, and writes the whole map back after a gain or a use.
 * Loading comes first, then the remote answer or its cached copy sets the switch and the video
 * limits, and only then are the daily chances refilled. A use runs inside one commit of the open
 * save, and a failure rereads the stored state into the same objects. With no save open, the
 * preferences take the same text.
 */
#include "features/store/BoosterService.h"

#include "controller/GameController.h"
#include "data/economy/Booster.h"
#include "features/store/QoxaBooster.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/time/TimeManager.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/platform/FirebaseRemoteConfigService.h"

#include <charconv>

namespace {

using Tag = FirebaseRemoteConfigService::Tag;

// Game time when the time manager exists, otherwise the device clock.
DateTime Now()
{
    const auto clock = TimeManager::Instance();
    return clock ? clock->CurrentTime() : Clock::Now();
}

/// A whole number, or 0 for anything else.
int ParseCount(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "12" gives 12, while "12x" and an empty text give 0.
    return error == std::errc{} && end == text.data() + text.size() ? value : 0;
}

// A missing or unreadable date becomes the minimum, which lies before any present time, so a wait
// or reset that depends on it counts as over.
DateTime ReadDate(const Json& value)
{
    const auto text = value.AsText();
    const auto date = text ? DateTime::TryParse(*text) : std::nullopt;
    return date.value_or(DateTime::MinValue());
}

/// The inventory lives in the save, so that a reward's boosters join the commit that books the reward; before a save is
/// open, and for a save that an older game left, the preferences hold it.
Ptr<UserDataService> PlayerSave()
{
    const auto player = UserDataService::Instance();
    return player && player->HasSave() ? player : nullptr;
}

// Gains and uses share the AmountGained field, so the event name alone tells the direction.
void LogFlow(const char* event, TransactionPlace place, int amount)
{
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogTransactionInOutEvent(
        event, {{"TransactionContext", EnumName(place)}, {"AmountGained", amount}});
}

}

BoosterService::BoosterService() = default;

// Find builds the same decimal text from an id. The two must agree, and saved inventories are
// keyed by it.
std::string BoosterService::GetBoosterKey(const QoxaBooster& booster)
{
    return std::to_string(booster.BoosterId);
}

void BoosterService::Init()
{
    // Loaded before the configuration is asked, because OnConfig walks the inventory to refill
    // chances.
    Load();
    const auto game = GameController::Instance();
    const auto remote = game ? game->FirebaseRemoteConfigService : nullptr;
    if (!remote)
        return OnConfig(false);
    remote->Init(Weak(this, [this](FirebaseRemoteConfigService::Status status) {
        OnConfig(status == FirebaseRemoteConfigService::Status::Success);
    }));
}

void BoosterService::OnConfig(bool fetched)
{
    const auto prefs = Vessa::IO::Preferences::Instance();
    if (!fetched) {
        const std::string cached = prefs->GetString(SettingKey);
        // Without an answer, a cached copy being there is what turns the switch on; text that does
        // not parse leaves the settings as they are.
        Enable = !cached.empty();
        if (const auto json = Enable ? Json::TryParse(cached) : std::nullopt) {
            BoosterSetting.BoosterMaxAds = (*json)["BoosterMaxAds"].AsInt();
            BoosterSetting.BoosterAdsPeriod = (*json)["BoosterAdsPeriod"].AsInt();
        }
    } else {
        const auto remote = GameController::Instance()->FirebaseRemoteConfigService;
        Enable = remote->GetConfigStringValueByTag(Tag::ENABLE_BOOSTER) == "1";
        if (!Enable)
            return;
        BoosterSetting = {ParseCount(remote->GetConfigStringValueByTag(Tag::BOOSTER_MAX_ADS)),
                          ParseCount(remote->GetConfigStringValueByTag(Tag::BOOSTER_ADS_PERIOD))};
        prefs->SetString(SettingKey, Json::Table({{"BoosterMaxAds", BoosterSetting.BoosterMaxAds},
                                                  {"BoosterAdsPeriod", BoosterSetting.BoosterAdsPeriod}})
                                         .Serialize());
    }
    if (!Enable)
        return;
    // Refilling waits until here because UpdateAdChance copies BoosterMaxAds into each video kind.
    for (const auto& [key, booster] : _inventory)
        UpdateAdChance(*booster);
}

namespace {

Json StoredInventory()
{
    const auto save = PlayerSave();
    const auto json = Json::TryParse(save ? save->GetSavedSetting(BoosterService::PrefKey, BoosterService::PrefKey)
                                          : Vessa::IO::Preferences::Instance()->GetString(BoosterService::PrefKey));
    // Anything but a table reads as an empty inventory, so callers can walk the result without
    // checks.
    return json && json->IsTable() ? *json : Json::Table();
}

/// All but the quantity, which the caller sets and announces.
void ReadInto(QoxaBooster& booster, const Json& value)
{
    booster.IsActive = value["IsActive"].AsBool();
    booster.EndDate = ReadDate(value["EndDate"]);
    booster.NextAdDate = ReadDate(value["NextAdDate"]);
    booster.ResetChanceDate = ReadDate(value["ResetChanceDate"]);
    booster.EarnChance = value["EarnChance"].AsInt();
}

}

void BoosterService::Load()
{
    _inventory.clear();
    const Json stored = StoredInventory();
    for (const auto& [key, value] : stored.Members()) {
        const auto booster = New<QoxaBooster>(value["BoosterId"].AsInt());
        // Set silently, since loading is not a change that listeners should hear of.
        booster->Quantity.SetSilently(value["Quantity"].AsInt());
        ReadInto(*booster, value);
        _inventory[key] = booster;
    }
}

void BoosterService::TakeBack()
{
    const Json stored = StoredInventory();
    for (const auto& [key, booster] : _inventory) {
        // A kind first gained in the commit that failed is held no more.
        const bool kept = stored.Contains(key);
        if (kept)
            ReadInto(*booster, stored[key]);
        // The plain assignment announces the restored count. A kind the store lacks stays in the
        // map at 0, so pointers handed out earlier still refer to the held object.
        booster->Quantity = kept ? stored[key]["Quantity"].AsInt() : 0;
    }
}

void BoosterService::Save() const
{
    Json inventory = Json::Table();
    for (const auto& [key, booster] : _inventory)
        inventory.Set(key, Json::Table({{"BoosterId", booster->BoosterId},
                                        {"Quantity", booster->Quantity.Get()},
                                        {"IsActive", booster->IsActive},
                                        {"EndDate", booster->EndDate.ToIso8601()},
                                        {"NextAdDate", booster->NextAdDate.ToIso8601()},
                                        {"ResetChanceDate", booster->ResetChanceDate.ToIso8601()},
                                        {"EarnChance", booster->EarnChance}}));
    if (const auto save = PlayerSave())
        save->SetSavedSetting(PrefKey, PrefKey, inventory.Serialize());
    else
        Vessa::IO::Preferences::Instance()->SetString(PrefKey, inventory.Serialize());
}

void BoosterService::UpdateAdChance(QoxaBooster& booster) const
{
    if (!booster.IsVideo())
        return;
    const DateTime today = Now().Date();
    // Whole days are compared. Chances refilled on 5 May carry a reset date of 6 May, so calls
    // later on the 5th change nothing and the first call on the 6th refills.
    if (today < booster.ResetChanceDate)
        return;
    booster.EarnChance = BoosterSetting.BoosterMaxAds;
    booster.ResetChanceDate = today.AddDays(1);
}

Ptr<QoxaBooster> BoosterService::Find(int boosterId) const
{
    const auto found = _inventory.find(std::to_string(boosterId));
    return found == _inventory.end() ? nullptr : found->second;
}

Ptr<QoxaBooster> BoosterService::AddBooster(const Ptr<QoxaBooster>& booster, int amount, bool saveImmediatetly,
                                            TransactionPlace place)
{
    const std::string key = GetBoosterKey(*booster);
    const DateTime now = Now();
    auto stored = _inventory.find(key);
    if (stored == _inventory.end()) {
        if (booster->IsVideo()) {
            // A first gain counts against today's chances: with a maximum of 10 and an amount of
            // 1, 9 remain. No wait is set yet.
            booster->EarnChance = BoosterSetting.BoosterMaxAds - amount;
            booster->NextAdDate = DateTime::MinValue();
            booster->ResetChanceDate = now.Date().AddDays(1);
        }
        // The caller's own object becomes the stored one. Later gains of that kind only add to it,
        // whichever object they pass.
        stored = _inventory.emplace(key, booster).first;
    } else if (stored->second->IsVideo()) {
        // Each further gain uses up chances and starts the wait: from 9 an amount of 1 leaves 8,
        // and with a period of 60 the next date is an hour from now.
        stored->second->EarnChance -= amount;
        stored->second->NextAdDate = now.AddMinutes(BoosterSetting.BoosterAdsPeriod);
    }
    const Ptr<QoxaBooster> held = stored->second;
    held->Quantity.SetSilently(held->Quantity + amount);
    LogFlow("boostersIn", place, amount);
    held->Quantity.Notify();
    // A caller may hold another object of the same kind; whoever listens to that one is told too,
    // though its own count is not changed.
    if (held != booster)
        booster->Quantity.Notify();
    // Written before a direct use, because a use that fails rereads the stored inventory and would
    // lose a gain not yet in it.
    if (saveImmediatetly)
        Save();
    if (booster->IsUseDirectly())
        UseBooster(booster, TransactionPlace::BOOSTER_USE_DIRECT);
    return held;
}

void BoosterService::UseBooster(const Ptr<QoxaBooster>& booster, TransactionPlace place,
                                std::function<void(bool)> onUsed)
{
    const auto stored = Find(booster->BoosterId);
    // Read before the use, so that onUsed still hears true when the last one was spent.
    const int quantity = stored ? stored->Quantity.Get() : 0;
    if (quantity > 0) {
        // The target is the one the caller aimed.
        stored->TargetSlot = booster->TargetSlot;
        stored->TargetFurniture = booster->TargetFurniture;
        // What it does and the one it spends are one commit, taken back whole when it fails: saved a row at a time,
        // a use stopped part way kept the booster with some of what it did, and showed what the save never held.
        if (const auto save = PlayerSave()) {
            try {
                save->Atomically([&] {
                    stored->Use();
                    // Saving inside the commit keeps the spent booster and its effect together.
                    Save();
                });
            } catch (...) {
                TakeBack();
                // Rethrown after the rollback, so a failed use reaches neither onUsed, nor the
                // signal, nor the log.
                throw;
            }
        } else {
            stored->Use();
        }
        if (stored != booster)
            booster->Quantity.Notify();
    } else if (!stored) {
        Log::Error("UseBooster: booster {} was never gained", booster->BoosterId);
    }
    if (onUsed)
        onUsed(quantity > 0);
    // Set before the signal, so that listeners can already read it.
    CurrentUsedBooster = booster;
    OnBoosterUsed.Raise(booster);
    LogFlow("boostersOut", place, 1);
    // With no save open, this is the write that records the spent booster.
    Save();
}

std::vector<Ptr<QoxaBooster>> BoosterService::GetQoxaBooster(DB::BoosterType type)
{
    std::vector<Ptr<QoxaBooster>> boosters;
    const auto data = UserDataService::Instance();
    if (!data)
        return boosters;
    for (const auto& row : data->GetBoosterByType(type)) {
        auto held = Find(row->BoosterId);
        // Gaining 0 creates the entry without adding any; a video kind starts with its full
        // chances, as nothing is taken off the maximum.
        if (!held)
            held = AddBooster(New<QoxaBooster>(row->BoosterId), 0, true, TransactionPlace::NONE);
        boosters.push_back(held);
    }
    return boosters;
}
