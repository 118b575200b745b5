/*
 * Turns the lines of the store's sheets into database rows, storing a row as soon as its line is
 * read, except for reward deal sets, which are collected and made in Finish. The importers meet in
 * _data and in the database. Chic choice contents must come before the choices, which take their
 * item count from them; special deal contents must come before choices that name a deal, since
 * those count the stored rows. Special deals must come before the reward deal sets finish, because
 * a set's level comes from the deals kept in _data.
 */
#include "databuild/importers/DealImporters.h"

#include "data/economy/ChicChoice.h"
#include "data/economy/ChicChoiceContent.h"
#include "data/economy/ChicChoiceTab.h"
#include "data/economy/ChicChoiceTheme.h"
#include "data/economy/RewardDealSet.h"
#include "data/economy/RewardDealSetContent.h"
#include "data/economy/RewardType.h"
#include "data/economy/SpecialDeal.h"
#include "data/economy/SpecialDealContent.h"
#include "foundation/sqlite/TableQuery.h"
#include "runtime/Collections.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Korrin::CSVImporters {

namespace {

constexpr size_t DealsPerSet = 4;

}

// The row is stored before the checks, so a line with a missing product or look, or with a content
// id seen before, is reported but stays in the table.
void ChicChoiceContentImporter::ImportRecord(const Record& record)
{
    using enum SeasonPass::RewardType;
    const auto content = New<DB::ChicChoiceContent>();
    record.ReadFormulas({{"ChicChoiceContentId", content->ChicChoiceContentId},
                         {"ChicChoiceId", content->ChicChoiceId},
                         {"ContentId", content->ContentId},
                         {"Amount", content->Amount},
                         {"ContentType", content->ContentType}});
    content->Create();

    const auto type = ParseEnum<SeasonPass::RewardType>(content->ContentType, LetterCase::Any);
    // The bool adds 1 or 0, so a choice with a Product, a Pose and one uncounted line has 2. An
    // uncounted line still makes an entry, which ChicChoiceImporter needs when it looks the count
    // up with at.
    _data.ItemCountOfChicChoice[content->ChicChoiceId] +=
        Contains(std::array{Product, Furniture, Wallpaper, FloorTile, Look, Pose, Expression, Prop}, type);
    // Only these two types are looked up, so products and looks must be in _data by now; ids of
    // other types are taken as they come.
    if ((type == Product && !_data.Products.contains(content->ContentId)) ||
        (type == Look && !_data.YouCustomizations.contains(content->ContentId))) {
        // The line's id on a line of its own, and then what it lacks.
        Log::Info("{}", content->ChicChoiceContentId);
        _log.Exception("there is no {} {}", type, content->ContentId);
    }
    // insert tells whether the id was new: with the ids 5, 9 and 5, the third line adds to the
    // report, which Finish writes in one piece.
    if (!_contentIds.insert(content->ContentId).second)
        _duplicateReport += fmt::format("chicChoiceContent:{2}-- product id: {0} already in chicChoice: {1}",
                                        content->ContentId, content->ChicChoiceId, content->ChicChoiceContentId);
}

void ChicChoiceContentImporter::Finish()
{
    if (!_duplicateReport.empty())
        Log::Write(LogKind::Info, _duplicateReport);
}

// The id is read ahead of the guard because the guard's label is built from it before the lambda
// runs; read inside, it would show in the label as the field's initial value.
void ChicChoiceImporter::ImportRecord(const Record& record)
{
    const auto choice = New<DB::ChicChoice>();
    record.ReadFormulas({{"ChicChoiceId", choice->ChicChoiceId}});
    _log.Guard(
        [&] {
            record.ReadFormulas({{"Price", choice->Price},
                                 {"Sku", choice->Sku},
                                 {"DisplaySku", choice->DisplaySku},
                                 {"Order", choice->Order},
                                 {"Title", choice->Title},
                                 {"ChicChoiceTabId", choice->ChicChoiceTabId},
                                 {"Offer", choice->Offer},
                                 {"Discount", choice->Discount},
                                 {"StartDay", choice->StartDay},
                                 {"EndDay", choice->EndDay},
                                 {"Duration", choice->Duration},
                                 {"HoursSinceInstall", choice->HoursSinceInstall},
                                 {"DealId", choice->DealId},
                                 {"TabPriority", choice->TabPriority},
                                 {"ParentChicChoiceId", choice->ParentChicChoiceId},
                                 {"RefundType", choice->RefundType},
                                 {"RefundId", choice->RefundId},
                                 {"RefundAmount", choice->RefundAmount},
                                 {"RepeatPurchase", choice->RepeatPurchase},
                                 {"PromoPriority", choice->PromoPriority}});
            // A choice without a deal (DealId below 1) takes the count its content lines left; one
            // with a deal counts the stored content rows of that deal, so three rows for deal 8
            // give 3. It must precede Create, as the count is part of the row.
            choice->ItemCount = choice->DealId < 1 ? _data.ItemCountOfChicChoice.at(choice->ChicChoiceId)
                                                   : _data.Connection->Table<DB::SpecialDealContent>()
                                                         .Where(&DB::SpecialDealContent::ContentDealId, choice->DealId)
                                                         .Count();
            choice->Create();
        },
        fmt::format("ChicChoiceId {}", choice->ChicChoiceId), LogKind::Warning);
}

void ChicChoiceTabImporter::ImportRecord(const Record& record)
{
    const auto tab = New<DB::ChicChoiceTab>();
    record.ReadFormulas({{"ChicChoiceTabId", tab->ChicChoiceTabId}});
    _log.Guard(
        [&] {
            record.ReadFormulas({{"Title", tab->Title}, {"Order", tab->Order}});
            tab->Create();
        },
        fmt::format("ChicChoiceTabId {}", tab->ChicChoiceTabId), LogKind::Warning);
}

void ChicChoiceThemeImporter::ImportRecord(const Record& record)
{
    const auto theme = New<DB::ChicChoiceTheme>();
    record.ReadFormulas({{"ChicChoiceThemeId", theme->ChicChoiceThemeId},
                         {"Tab", theme->Tab},
                         {"Tags", theme->Tags},
                         {"StartDay", theme->StartDay},
                         {"EndDay", theme->EndDay},
                         {"Duration", theme->Duration},
                         {"Gem", theme->Gem},
                         {"Cash", theme->Cash},
                         {"Ticket", theme->Ticket},
                         {"HoursSinceInstall", theme->HoursSinceInstall}});
    theme->Create();
}

void SpecialDealImporter::ImportRecord(const Record& record)
{
    _log.Guard(
        [&] {
            const auto deal = New<DB::SpecialDeal>();
            // In the sheet's order, so that a line with several faults names the first.
            record.Read({{"DealID", deal->SpecialDealId}, {"DealName", deal->DealName}, {"SKU", deal->Sku}});
            // The match is exact: any other text, an empty cell included, makes the deal seasonal.
            deal->DealType = record.Text("Type") == "Quest Deal" ? "quest_deal" : "seasonal_deal";
            record.Read({{"MinBundleLevel", deal->MinBundleLevel}, {"TriggerQuestId", deal->TriggerQuestId}});
            deal->SeasonalStartTimeStr = record.Date("SeasonalStartDateTime").ToString();
            deal->SeasonalEndTimeStr = record.Date("SeasonalEndDateTime").ToString();
            record.Read({{"SeasonalMinLevelShow", deal->SeasonalMinLevel},
                         {"T", deal->VariableT},
                         {"P", deal->VariableP},
                         {"N", deal->VariableN},
                         {"M", deal->VariableM},
                         {"Coins", deal->CoinGain},
                         {"Gems", deal->GemGain}});
            deal->USDCost = Strings::Replace(record.Required("USD"), "$", "");
            record.Read({{"VipPoint", deal->VipPoint}});
            deal->RepeatDays = record.PlainInt("RepeatDays").value_or(0);
            // RepeatDays 0 passes at once. With 7, a seasonal deal of 5 days passes, while one of
            // exactly 7 days is refused, as is a quest deal or a deal without dates. The test of
            // dates must stand before the subtraction, which reads through it.
            if (const auto dates = deal->SeasonalDates();
                deal->RepeatDays < 0 ||
                (deal->RepeatDays > 0 && (deal->DealType != "seasonal_deal" || !dates ||
                                          dates->second - dates->first >= TimeSpan::FromDays(deal->RepeatDays))))
                throw Error("RepeatDays must be 0, or more days than the seasonal deal runs");
            deal->ChicChoiceId = _data.ChicChoiceOfDeal(deal->SpecialDealId);
            deal->Create();
            // Kept only after Create has succeeded: RewardDealSetImporter::Finish picks deals by
            // position, so an extra one could shift the levels of the sets.
            _data.Deals.Add(deal->SpecialDealId, deal);
        },
        "Expection in SpecialDealImporter" + record.Text("DealID"));
}

// A type of none draws a warning, and a failed unlock id is logged and passed over; the row is
// stored all the same. An error in the reads after the try ends the line without a row.
void SpecialDealContentImporter::ImportRecord(const Record& record)
{
    const auto content = New<DB::SpecialDealContent>();
    content->UnlockType = record.UnlockType("Type");
    if (content->UnlockType == "none")
        _log.Warning("Special Deal Content Importer Error: Unlock Type == none");

    const std::string type = record.Text("Type");
    const std::string dealCell = record.Text("DealId/VIPLevel");
    const std::string unlockCell = record.Text("UnlockId");
    const std::string owner = fmt::format("record.DealId {}", dealCell);
    // The ids are told as the line writes them. An unlock id that is no number is told first, then the line's ids.
    try {
        const int id = record.Int("UnlockId");
        // The row holds the item behind a product or look, so these two ids are translated. The
        // sheet's own text chooses, by exact match; any other type keeps its number.
        content->UnlockId = type == "Product" ? ItemIdOfProduct(id, owner, unlockCell)
                            : type == "Look"  ? ItemIdOfLook(id, owner, unlockCell)
                                              : id;
    } catch (const std::exception& error) {
        _log.Exception(error);
        _log.Error("deal id {} unlock id: {}", dealCell, unlockCell);
    }
    record.Read({{"DealId/VIPLevel", content->ContentDealId}, {"Qty", content->Quantity}});
    content->ContentTypeName = Strings::ToLower(record.Required(R"(ContentType("SpecialDeal"/"VIP"))"));
    content->ChicChoiceId = _data.ChicChoiceOfDeal(content->ContentDealId);
    content->Create();
}

// Keeps the cells as text and converts none of them, since a set's level depends on its place
// among all the sets. The line number goes along so that Finish can still point the log at the
// sheet.
void RewardDealSetImporter::ImportRecord(const Record& record)
{
    _lines.push_back({.Line = record.Line(),
                      .Id = record.Text("RewardDealSetId"),
                      .DisplayName = record.Text("DisplayName"),
                      .Order = record.Text("RewardDealSetOrder")});
}

void RewardDealSetImporter::Finish()
{
    const auto deals = SortedBy(_data.Deals.Values(), &DB::SpecialDeal::MinBundleLevel);
    // The order cell is compared as text, not as the number parsed below, and an empty cell takes
    // part as well.
    SortBy(_lines, [](const SetLine& line) { return Strings::CultureKey(line.Order); });
    for (size_t i = 0; i < _lines.size(); ++i) {
        const SetLine& line = _lines.at(i);
        const auto set = New<DB::RewardDealSet>();
        set->DisplayName = line.DisplayName;
        // Parses the text and then points the log at the cell it came from, so that a message
        // about a failed parse can name the file, line and column.
        const auto number = [&](const std::string& text, std::string_view header) {
            const auto value = TryParseInt(text);
            _log.Reading = {CsvFilePath(), line.Line, std::string(header)};
            return value;
        };
        const auto id = number(line.Id, "RewardDealSetId");
        if (!id)
            _log.Exception("Failed to parse id of RewardDealSet{}", line.Id);
        set->RewardDealSetId = id.value_or(0);
        if (!line.Order.empty()) {
            const auto order = number(line.Order, "RewardDealSetOrder");
            if (!order)
                _log.Exception("Failed to parse order of RewardDealSet{}", line.Id);
            set->RewardDealSetOrder = order.value_or(0);
        }
        _log.Reading = {};
        // With 6 deals, set 0 takes the level of deal 0 and set 1 that of deal 4; set 2 would need
        // deal 8, which is not there. This step and the storing have a guard and a label each, so
        // the log tells which of them failed.
        _log.Guard([&] { set->UnlockLevel = deals.at(DealsPerSet * i)->MinBundleLevel; },
                   fmt::format("Expection in RewardDealSet:{}:  count:{}", set->RewardDealSetId, i));
        _log.Guard([&] { set->Create(); }, fmt::format("Expection in RewardDealSet{}", set->RewardDealSetId));
    }
}

void RewardDealSetContentImporter::ImportRecord(const Record& record)
{
    const auto content = New<DB::RewardDealSetContent>();
    const std::string lineId = record.Text("RewardDealSetContentId");
    const std::string setId = record.Text("RewardDealSetId");
    int id = 0;
    record.ReadLeniently(
        {{"RewardDealSetContentId", content->RewardDealSetContentId},
         {"RewardDealSetId", content->RewardDealSetId},
         {"ContentId", id},
         {"Quantity", content->Quantity}},
        [&](auto header) { _log.Exception("Failed to parse {} of RewardDealSetContent{}", header, lineId); });

    _log.Guard([&] {
        const std::string type = record.Text("ContentTypeName");
        const std::string owner = fmt::format("RewardDealSetContent {}", content->RewardDealSetId);
        // A product or look uses the id read leniently above. For other types the cell is read
        // again strictly, so one that is not a number ends the line before Create.
        content->ContentId = type == "Product" ? ItemIdOfProduct(id, owner)
                             : type == "Look"  ? ItemIdOfLook(id, owner)
                                               : record.Int("ContentId");
        content->ContentTypeName = record.UnlockType("ContentTypeName");
        // Logged only: the row is still stored, with the type none.
        if (content->ContentTypeName == "none")
            _log.Exception("Failed to parse ContentTypeName of RewardDealSetContent{}::{}", setId, type);
        content->Create();
    });
}

}
