/*
 * Stores boosters, ad offers, mystery box reward types and mystery sets as database rows, line by
 * line. Apart from the boosters', the numbers are read leniently: one that does not convert is
 * logged and the line goes on to be stored. Mystery sets and their contents turn product and look
 * ids into item ids, so the looks must be in _data before the sets are read.
 */
#include "databuild/importers/OfferImporters.h"

#include "data/catalogue/YouCustomization.h"
#include "data/economy/AdsOfferContent.h"
#include "data/economy/AdsOfferType.h"
#include "data/economy/Booster.h"
#include "data/economy/MysteryBoxRewardType.h"
#include "data/economy/MysterySet.h"
#include "data/economy/MysterySetContent.h"
#include "runtime/text/Strings.h"

namespace Korrin::CSVImporters {

namespace {

// Ignores case and surrounding blanks, so " look " counts as Look. It tests the sheet's own text
// because the unlock type item does not tell a look from a product.
bool Names(const Record& record, std::string_view header, std::string_view type)
{
    return Strings::EqualsIgnoreCase(Strings::Trim(record.Text(header)), type);
}

}

void BoosterImporter::ImportRecord(const Record& record)
{
    const auto booster = New<DB::Booster>();
    record.Read({{"BoosterId", booster->BoosterId},
                 {"TypeName", booster->TypeName},
                 {"DisplayName", booster->DisplayName},
                 {"Description", booster->Description},
                 {"Percent", booster->Percent},
                 {"Minute", booster->Minute},
                 {"CategoryId", booster->CategoryId}});
    // Only the exact text 1 makes it a video; any other text gives false.
    booster->IsVideo = record.Required("IsVideo") == "1";
    booster->Create();
}

void AdsOfferTypeImporter::ImportRecord(const Record& record)
{
    const auto offer = New<DB::AdsOfferType>();
    record.Read({{"Name", offer->Name}, {"Description", offer->Description}});
    // Type is read in a call of its own because the messages of the next call name the offer by
    // it.
    record.ReadLeniently({{"Type", offer->Type}},
                         [&](auto header) { _log.Exception("Failed to parse AdsOfferType: {}", record.Text(header)); });
    record.ReadLeniently({{"RandomRate", offer->RandomRate},
                          {"ShowUpInterval", offer->ShowUpInterval},
                          {"ShowUpDuration", offer->ShowUpDuration}},
                         [&](auto header) {
                             _log.Exception("Failed to parse AdsOfferType {} {}: {}", offer->Type, header,
                                            record.Text(header));
                         });
    // Reached even when numbers failed to convert; their faults are logged by then.
    _log.Guard([&] { offer->Create(); });
}

void AdsOfferContentImporter::ImportRecord(const Record& record)
{
    const auto reward = New<DB::AdsOfferContent>();
    reward->Name = record.Text("Name");
    // Held as text, so that messages can name the line even when this very cell is not a number.
    const std::string id = record.Text("AdsOfferContentId");
    record.ReadLeniently({{"AdsOfferContentId", reward->AdsOfferContentId}},
                         [&](auto) { _log.Exception("Failed to parse AdsOfferContent: {}", id); });
    record.ReadLeniently({{"Type", reward->Type},
                          {"RewardMin", reward->RewardMin},
                          {"RewardMax", reward->RewardMax},
                          {"RandomRate", reward->RandomRate}},
                         [&](auto header) {
                             _log.Exception("Failed to parse AdsOfferContent {} {}: {}", id, header,
                                            record.Text(header));
                         });
    _log.Guard([&] { reward->Create(); });
}

void MysteryBoxRewardTypeImporter::ImportRecord(const Record& record)
{
    const auto kind = New<DB::MysteryBoxRewardType>();
    kind->Name = record.Text("Name");
    // Name is read before this, since the messages name the reward type by it.
    record.ReadLeniently({{"Id", kind->MysteryBoxRewardTypeId}, {"Weight", kind->Weight}}, [&](auto header) {
        _log.Exception("Failed to parse {} of MysteryBoxRewardType{}", header == "Id" ? "ID" : "weight", kind->Name);
    });
    kind->Create();
}

void MysterySetImporter::ImportRecord(const Record& record)
{
    const auto set = New<DB::MysterySet>();
    const std::string id = record.Text("MysterySetId");
    // Reads a whole number and gives 0 if there is none. Whether that is logged depends on
    // mayBeEmpty: an empty RequiredQuestId passes in silence, an empty UnlockLevel is logged, and
    // text that is no number is logged for both. The messages use the id's text, as the id itself
    // may be what failed.
    const auto number = [&](std::string_view header, std::string_view word, bool mayBeEmpty = false) {
        if (!record.PlainInt(header) && !(mayBeEmpty && record.Text(header).empty()))
            _log.Exception("Failed to parse {} of MysterySet{}", word, id);
        return record.PlainInt(header).value_or(0);
    };
    set->MysterySetId = number("MysterySetId", "id");
    set->Duration = static_cast<float>(number("Duration", "duration", true));
    set->RequiredQuestId = number("RequiredQuestId", "requiredQuestId", true);
    set->UnlockLevel = number("UnlockLevel", "unlockLevel");
    // Kept aside because its meaning depends on the reward type, which is settled inside the
    // guard.
    const int rewardId = number("RewardContentId", "rewardContentId", true);
    set->RewardGem = number("RewardGem", "rewardGem");
    set->Weight = number("Weight", "weight");

    _log.Guard(
        [&] {
            record.Read({{"DisplayName", set->DisplayName}, {"StartTime", set->StartTime}, {"EndTime", set->EndTime}});
            // With an empty reward type, the type name and content id keep their initial values
            // and the set is still stored.
            if (const std::string type = record.Text("RewardContentType"); !type.empty()) {
                const std::string owner = fmt::format("mysterySetContentId {}", set->MysterySetId);
                set->RewardContentTypeName = record.UnlockType("RewardContentType");
                // An item reward is stored by item id: for a Look with id 30 that is the ItemId of
                // look 30, and for other items what ItemIdOfProduct gives. Types other than item
                // keep the sheet's number. A look that is not found is logged, and the set is
                // still stored, without a content id.
                if (set->RewardContentTypeName == "none")
                    _log.LostLink("Failed to parse RewardContentTypeName of MysterySet{}::{}", id, type);
                else if (set->RewardContentTypeName != "item")
                    set->RewardContentId = rewardId;
                else if (!Names(record, "RewardContentType", "Look"))
                    set->RewardContentId = ItemIdOfProduct(rewardId, owner);
                else if (const auto look = _data.YouCustomizations.ValueOr(rewardId))
                    set->RewardContentId = look->ItemId;
                else
                    _log.Error("{}LookId:{} not found", owner, rewardId);
            }
            set->Create();
        },
        fmt::format("Expection in mysrerySet{}", set->MysterySetId));
}

void MysterySetContentImporter::ImportRecord(const Record& record)
{
    const auto content = New<DB::MysterySetContent>();
    const std::string setId = record.Text("MysterySetId");
    // The sheet's id, which becomes ContentId as it is or translated, depending on the type.
    int sheetId = 0;
    // An unreadable set id is told with the line's own id, as the sheets' first reader told it.
    if (const auto set = record.PlainInt("MysterySetId"))
        content->MysterySetId = *set;
    else
        _log.Exception("Failed to parse MysterySetContentId of MysterySetContent{}",
                       record.Text("MysterySetContentId"));
    record.ReadLeniently(
        {{"MysterySetContentId", content->MysterySetContentId},
         {"ContentId", sheetId},
         {"Quantity", content->Quantity},
         {"TicketCost", content->TicketCost}},
        [&](auto header) { _log.Exception("Failed to parse {} of MysterySetContent{}", header, setId); });

    _log.Guard([&] {
        const std::string owner = fmt::format("mysterySetContentId {}", content->MysterySetContentId);
        // The type is settled first, as it decides how sheetId is used: an item is looked up as a
        // look or a product, and another type keeps the number. With none, the fault is logged,
        // ContentId stays as it was, and Create still follows.
        content->ContentTypeName = record.UnlockType("ContentTypeName");
        if (content->ContentTypeName == "none")
            _log.Exception("Failed to parse RewardContentTypeName of MysterySet{}::{}", setId,
                           record.Text("ContentTypeName"));
        else if (content->ContentTypeName != "item")
            content->ContentId = sheetId;
        else
            content->ContentId = Names(record, "ContentTypeName", "Look") ? ItemIdOfLook(sheetId, owner)
                                                                          : ItemIdOfProduct(sheetId, owner);
        content->Create();
    });
}

}
