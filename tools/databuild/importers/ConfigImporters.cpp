/*
 * Copies the lines of the level, VIP, price, setting, country, achievement, notice and group
 * sheets into database rows. An ImportRecord makes one object, reads the cells into it by column
 * name and calls Create. Nothing is stored in _data or read from it, so these sheets do not depend
 * on one another here. Most care goes into how a bad cell is met: Read is the strict way, while
 * achievements and groups read their numbers leniently, log the fault and still create the row.
 */
#include "databuild/importers/ConfigImporters.h"

#include "data/catalogue/OutfitSlot.h"
#include "data/contests/GlobalGroup.h"
#include "data/contests/StyleGroup.h"
#include "data/downloads/CountryBundleLevel.h"
#include "data/economy/GeneralConfig.h"
#include "data/economy/LevelConfig.h"
#include "data/economy/QuickSell.h"
#include "data/economy/RushSlot.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/quests/Achievement.h"
#include "data/quests/EventNotification.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Korrin::CSVImporters {

namespace {

// Shared by the style and global groups, whose rows differ only in the type and in the name of the
// id field. The member pointer says which field takes the "ID" cell.
template <class Group>
void ImportGroup(const Record& record, int Group::* id, std::string_view sheetName, BuildLog& log)
{
    const auto group = New<Group>();
    record.Read({{"Title", group->Title},
                 {"URL", group->Url},
                 {"Country1", group->Country1},
                 {"Country2", group->Country2},
                 {"Country3", group->Country3},
                 {"Country4", group->Country4}});
    group->GameBrowser = record.IsYes("GameBrowser");
    // A bad id does not end the line: it is logged with the sheet's name and the cell's text run
    // together, as "StyleGroupsx7" for the cell "x7", and the import goes on to Create.
    record.ReadLeniently({{"ID", (*group).*id}}, [&](auto header) {
        log.Exception("Failed to parse id of {}{}", sheetName, record.Text(header));
    });
    // Create runs inside the log's guard, unlike in the other importers here, which call it
    // directly.
    log.Guard([&] { group->Create(); });
}

}

void LevelConfigImporter::ImportRecord(const Record& record)
{
    const auto level = New<DB::LevelConfig>();
    // Takes the SlotUnlockCoinCost cell, which must still be a readable number though its value is
    // stored nowhere.
    int onlyChecked = 0;
    record.Read({{"Level", level->UserLevel},
                 {"RequireXp", level->RequireXp},
                 {"RewardCoin", level->RewardCoin},
                 {"RewardGem", level->RewardGem},
                 {"SlotUnlockCoinCost", onlyChecked},
                 {"CustomersPerMinute", level->CustomersPerMinute},
                 {"LevelUpMessage", level->LevelUpMessage},
                 {"MaxViewsPerSession", level->MaxViewsPerSession},
                 {"VideoCashReward", level->VideoCashReward},
                 {"VideoGemReward", level->VideoGemReward},
                 {"MaxAssistCap", level->MaxAssistCap}});
    // This cell has its own lenient reader, so the strict reads are split around it and the cells
    // are still taken in turn.
    level->ChallengeCashMultiplier = record.FloatOrZero("ChallengeCashMultiplier");
    record.Read({{"BaseVoteCash", level->BaseVoteCash}});
    level->Create();
}

// The level itself comes from VIP_Level, while the row's key comes from Id, which is read much
// later. The two are separate fields and need not be equal.
void VIPLevelConfigImporter::ImportRecord(const Record& record)
{
    // The cells are read in the sheet's own order of checking, so that a line with several faults names the first.
    const auto vip = New<DB::VIPLevelConfig>();
    record.Read({{"VIP_Level", vip->VipLevel},
                 {"RequirePoints", vip->RequirePoints},
                 {"DisplayName", vip->DisplayName},
                 {"FasterOrderTime", vip->FasterOrderTime},
                 {"IAP_CurrencyBought", vip->IAPCurrencyBought},
                 {"CleanupBonus", vip->CleanupBonus},
                 {"DesignPrice", vip->DesignPrice},
                 {"RackTableCapacityPrices", vip->RackTableCapacityPrices},
                 {"LookItemPrices", vip->LookItemPrices},
                 {"SoldBonus", vip->SoldBonus},
                 {"QuestReward_XP", vip->QuestReward_XP},
                 {"TileWallPrices", vip->TileWallPrices},
                 {"FurniturePrices", vip->FurniturePrices}});
    // These two cells are parsed from their text and not through the record's own number readers.
    vip->UserExtraMaxKeys = ParseInt(record.Text("UserExtraMaxKeys"));
    vip->ExtraGachaPick = ParseInt(record.Text("ExtraGacha"));
    // Only a single Y in either case unlocks: "y" is true, "Yes" and "N" are false.
    vip->Unlocked = Strings::EqualsIgnoreCase(record.Required("Unlocked"), "Y");
    record.Read({{"Id", vip->VipLevelConfigId},
                 {"BundleLevel", vip->BundleLevel},
                 {"FasterAssistRequests", vip->FasterAssist},
                 {"MoreAssistRequests", vip->MoreAssist},
                 {"BundleName", vip->BundleName}});
    vip->Create();
}

void RushSlotImporter::ImportRecord(const Record& record)
{
    const auto tier = New<DB::RushSlot>();
    // In the sheet's order, so that a line with several faults names the first.
    record.Read({{"RushSlotId", tier->RushSlotId}});
    // The sheet gives minutes and the row holds seconds: 15 becomes 900. Since the value is
    // computed, it cannot go through Read, which is why the reads stand apart.
    tier->SecondsLeft = record.Int("Time") * 60;
    record.Read({{"RequiredGem", tier->RequiredGem}});
    tier->Create();
}

// Built like the rush slots, with the estimated time to sell in place of the time left.
void QuickSellImporter::ImportRecord(const Record& record)
{
    const auto tier = New<DB::QuickSell>();
    record.Read({{"QuickSellId", tier->QuickSellId}});
    // Minutes to seconds again: 30 becomes 1800. It is read between the id and the price to keep
    // the order of the cells.
    tier->EstimateSecondsLeft = record.Int("EstimateSoldOutTime") * 60;
    record.Read({{"RequiredGem", tier->RequiredGem}});
    tier->Create();
}

void OutfitSlotImporter::ImportRecord(const Record& record)
{
    const auto slot = New<DB::OutfitSlot>();
    // The "Amount" column is the price in the currency named beside it, stored as UnlockAmount.
    record.Read({{"OutfitSlotId", slot->OutfitSlotId},
                 {"UnlockCurrencyType", slot->UnlockCurrencyType},
                 {"Amount", slot->UnlockAmount}});
    slot->Create();
}

void GeneralConfigImporter::ImportRecord(const Record& record)
{
    const auto setting = New<DB::GeneralConfig>();
    // Key and value are copied as they come; a repeated key is not looked for here.
    record.Read({{"Key", setting->Key}, {"Value", setting->Value}});
    setting->Create();
}

void CountryBundleLevelImporter::ImportRecord(const Record& record)
{
    // A line without a country is passed over in silence, before any object is made, so blank
    // lines on the sheet do no harm.
    if (!record.Cell("CountryCode"))
        return;
    const auto country = New<DB::CountryBundleLevel>();
    record.Read({{"CountryCode", country->CountryCode}, {"BundleLevelAhead", country->BundleLevelAhead}});
    country->Create();
}

void AchievementImporter::ImportRecord(const Record& record)
{
    const auto row = New<DB::Achievement>();
    // The texts are read first because the warnings below name the achievement.
    record.Read({{"Name", row->AchievementName},
                 {"Description", row->Description},
                 {"GoogleAchievementId", row->GoogleAchievementIdStr},
                 {"TriggerType", row->TriggerType}});
    // Reads one number and, if it will not parse, only warns. The word is the name the message
    // uses, which differs from the column's: "Id" is told as "ID".
    const auto read = [&](std::string_view header, int& field, std::string_view word) {
        record.ReadLeniently({{header, field}}, [&](auto) {
            _log.Warning("Failed to parse {} of Achievement{}", word, row->AchievementName);
        });
    };
    read("Id", row->AchievementId, "ID");
    read("ListOrder", row->ListOrder, "listOrder");
    read("VariableN", row->VariableN, "variableN");
    // Reached even when all three numbers failed, so a warning does not mean the achievement was
    // left out.
    row->Create();
}

void EventNotificationImporter::ImportRecord(const Record& record)
{
    const auto notice = New<DB::EventNotification>();
    // The date and the text are the whole notice; neither is checked beyond what Read does.
    record.Read({{"EventDate", notice->EventDate}, {"EventText", notice->EventText}});
    notice->Create();
}

void StyleGroupsImporter::ImportRecord(const Record& record)
{
    // The id field, the sheet's name for messages and the log are all that ImportGroup needs; the
    // row type follows from the member pointer.
    ImportGroup(record, &DB::StyleGroup::StyleGroupId, "StyleGroups", _log);
}

void GlobalGroupsImporter::ImportRecord(const Record& record)
{
    ImportGroup(record, &DB::GlobalGroup::GlobalGroupId, "GlobalGroups", _log);
}

}
