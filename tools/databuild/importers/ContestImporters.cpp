/*
 * Imports contests, and sets tags on the items given as their rewards. ContestImporter fills one
 * contest in four steps, schedule, rewards, levels and cast, and creates it only if none of them
 * throws; faults it can live with are logged and the contest is kept. The steps share the
 * half-filled contest, so their order matters: the rewards step compares the time stamps set by
 * the schedule step. Items and characters are looked up in _data and must have been imported
 * before. The tag importer handles only marked lines and finds its items by asset id.
 */
#include "databuild/importers/ContestImporters.h"

#include "data/catalogue/Character.h"
#include "data/catalogue/Item.h"
#include "data/contests/Contest.h"
#include "databuild/TagCells.h"
#include "runtime/Collections.h"
#include "runtime/Numbers.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Recurrence.h"

namespace Korrin::CSVImporters {

namespace {

// The first id whose dates are taken as they stand: 20747 is still converted, 20748 is not.
constexpr int FirstContestInUtc = 20748;

// Maps a known show type to its stored form, "Fashion" to "sn_fashion". Any other text gives an
// empty type and no error.
std::string ContestTypeOf(const std::string& showType)
{
    constexpr std::array known{"Fashion", "Boutique", "Makeup", "Daily", "Client", "Multiplex"};
    return Contains(known, showType) ? "sn_" + Strings::ToLower(showType) : "";
}

// Reads a whole percentage written with or without its sign: "45%" and "45" both give 45, and a
// cell holding just "%" gives 0.
int Percent(const Record& record, std::string_view header)
{
    const std::string number = Strings::Replace(record.Required(header), "%", "");
    return number.empty() ? 0 : ParseGroupedInt(number);
}

}

// Public because ContestRequirementImporter uses it too when it stores a changed end; both must
// follow the same rule, or a contest's start and end would be counted in different zones.
int64_t ContestImporter::Timestamp(int contestId, DateTime date)
{
    return static_cast<int64_t>((contestId < FirstContestInUtc ? date.ToUniversalTime() : date).ToUnixSeconds());
}

void ContestImporter::ImportRecord(const Record& record)
{
    const auto contest = New<DB::Contest>();
    // Read outside the try, since the handler below names the contest by this id. A fault in this
    // cell therefore leaves the method instead of being logged here.
    contest->ContestId = record.Int("ContestId");
    // The cells are read, and what is wrong with them told, in the order of the contest's columns, so that a line
    // with several faults names the first. A line that fails is told as two errors, its contest and the fault.
    try {
        // A run of a contest that comes back is known by an id made of its row's (RunId), which no row may take.
        if (contest->ContestId <= 0 || contest->ContestId >= RunIdStep)
            throw Error("ContestId must be from 1 to {}", RunIdStep - 1);
        contest->ContestType = ContestTypeOf(record.Text("ShowType"));
        contest->Classification = record.Text("classification");
        // Must stay ahead of ReadRewards, which compares the two time stamps set here.
        ReadSchedule(record, *contest);
        ReadRewards(record, *contest);
        ReadLevels(record, *contest);
        ReadCast(record, *contest);
        record.Read({{"RerunChallengeId", contest->RerunChallengeId}});
        // A rerun borrows the pictures of the contest it repeats: contest 21000 with
        // RerunChallengeId 20500 gets 20500 in both fields, and with 0 it gets its own 21000.
        contest->MoodboardBgId = contest->FashionBgId =
            contest->RerunChallengeId > 0 ? contest->RerunChallengeId : contest->ContestId;
        contest->Create();
    } catch (const std::exception& error) {
        _log.Error("contest: {}", contest->ContestId);
        _log.Error("{}", FullText(error));
    }
}

void ContestImporter::ReadSchedule(const Record& record, DB::Contest& contest)
{
    const int id = ParseInt(record.Text("ContestId"));
    record.Read({{"SubmitStartHKT", contest.StartTime}, {"SubmitEndHKT", contest.EndTime}});
    // The parsed dates stay on the contest as the sheet gives them; only the time stamps are
    // adjusted for the zone.
    contest.StartTimestamp = Timestamp(id, contest.StartTime);
    contest.EndTimestamp = Timestamp(id, contest.EndTime);
    // A contest may come back the moment its entries close, as one week's hands over to the next.
    contest.RepeatDays = record.PlainInt("RepeatDays").value_or(0);
    // With RepeatDays 7 the contest may last up to 604,800 seconds. Exactly that passes, one
    // second more throws and the contest is not created. With 0 the length is not limited. The LL
    // suffix keeps the product in 64 bits.
    if (contest.RepeatDays < 0 ||
        (contest.RepeatDays > 0 && contest.EndTimestamp - contest.StartTimestamp > contest.RepeatDays * 86'400LL))
        throw Error("RepeatDays must be 0, or at least the days the contest runs");
}

void ContestImporter::ReadRewards(const Record& record, DB::Contest& contest)
{
    const std::string id = record.Text("ContestId");
    // Only the expected currency is recognised, in any case: "Coins" gives "coin", anything else
    // an empty type with no message. The good prize below works the same way with gems.
    contest.RewardParticipantType =
        Strings::EqualsIgnoreCase(record.Required("ParticipantCurrency"), "coins") ? "coin" : "";
    contest.RewardGoodType = Strings::EqualsIgnoreCase(record.Required("GoodCurrency"), "gems") ? "gem" : "";
    contest.RewardGreatType = "item";
    record.Read({{"ShowTitle", contest.Title},
                 {"ShowDescription", contest.Detail},
                 {"MinVotesNeeded", contest.MaxVoting},
                 {"MaxVotesPerPlayer", contest.MaxVotingPerPlayer},
                 {"ParticipantPrize", contest.RewardParticipantValue},
                 {"GoodPrize", contest.RewardGoodValue}});

    // RewardItem holds an asset id, which several items may share. The highest item id among them
    // wins, so items 310 and 455 give 455; with no such item the value stays 0.
    const int assetId = ParseInt(record.Text("RewardItem"));
    for (const auto& item : _data.ItemsSharing(assetId))
        contest.RewardGreatValue = std::max(contest.RewardGreatValue, item->ItemId);
    // The game shows such a contest's reward by its name, with a blank picture, and gives nothing for it.
    if (contest.RewardGreatValue == 0)
        _log.Harmless("contest id :{} item display name:{} , itemid : 0", id, record.Text("RewardItem"));
    // Logged, but not thrown: the contest goes on to the next steps. Equal times count as a fault
    // too.
    if (contest.StartTimestamp >= contest.EndTimestamp)
        _log.Error("contest id:{} has Start time >= End time // Start: {} TO End: {}", id,
                   record.Text("SubmitStartHKT"), record.Text("SubmitEndHKT"));

    contest.ParticipantResultPercent = Percent(record, "ParticipantPrizeScore");
    contest.GoodResultPercent = Percent(record, "GoodPrizeScore");
    contest.GreatResultPercent = Percent(record, "RewardItemScore");
    record.Read({{"TopLowValue", contest.TopLowValue},
                 {"TopMidValue", contest.TopMidValue},
                 {"TopHighValue", contest.TopHighValue},
                 {"TopLowGems", contest.TopLowGems},
                 {"TopMidGems", contest.TopMidGems},
                 {"TopHighGems", contest.TopHighGems}});
    // The word NULL as text, not an empty value. This and the fixed numbers below are the same for
    // every contest and have no column on the sheet.
    contest.TableName = "NULL";
    contest.BasePercent = 50;
    record.Read({{"ReqKey", contest.ReqKey}});
    contest.RewardKey = 1;
    contest.RewardCoins = 120;
    record.Read({{"CoinCost", contest.UnlockCoins},
                 {"GemCost", contest.UnlockGems},
                 {"RewardItemName", contest.RewardItemName}});
    // Also only logged, so the contest is kept with an empty name.
    if (contest.RewardItemName.empty())
        _log.Error("reward item name is empty , contest id:{}", id);
}

void ContestImporter::ReadLevels(const Record& record, DB::Contest& contest)
{
    record.Read({{"Level", contest.UnlockLevel}});
    // Read for every line, so that a sheet of daily contests alone is no sheet of an unknown column.
    const std::string background = record.Text("RewardItemBg");
    // IsDailyContest is asked of a contest that is still being filled, so whatever it looks at has
    // to be set before this step.
    contest.RewardItemBg = contest.IsDailyContest() ? "award_bg_daily" : background;
    record.Read({{"OptionalZoomLevel", contest.OptionalZoomLevel},
                 {"OptionalRotateAngle", contest.OptionalRotateAngle},
                 {"MaxVoteLevel", contest.MaxVoteLevel},
                 {"MaxLevel", contest.MaxLevel}});
    contest.Brand = "vessa";
}

// Settles which character the contest calls for, checked against the imported characters, and the
// four extra avatars, which are not checked against them.
void ContestImporter::ReadCast(const Record& record, DB::Contest& contest)
{
    const std::string id = record.Text("ContestId");
    const int required = record.Int("RequireCharacterId");
    // Zero and negative ids never count as known and are not reported; they simply mean that no
    // particular character is asked for.
    const bool known = required > 0 && _data.Characters.contains(required);
    if (required > 0 && !known)
        _log.Error("character id not exist , contest id :{} , character id :{}", id, record.Text("RequireCharacterId"));
    // An unknown id is logged above and then replaced by YouCharacterId, so the contest never
    // refers to a character that was not imported.
    contest.RequireCharacterId = known ? required : DB::Character::YouCharacterId;
    // Negative cells are raised to 0, so -1 on the sheet is stored as 0.
    contest.MultiAvatar1 = std::max(0, record.Int("MultiAvatar1"));
    contest.MultiAvatar2 = std::max(0, record.Int("MultiAvatar2"));
    contest.MultiAvatar3 = std::max(0, record.Int("MultiAvatar3"));
    contest.MultiAvatar4 = std::max(0, record.Int("MultiAvatar4"));
}

bool ContestRewardItemTagImporter::IsMarked(const Record& record) const
{
    // Spaces around the mark and its case are ignored: " y " counts, "Yes" does not.
    return Strings::EqualsIgnoreCase(Strings::Trim(record.Text("Import")), "Y");
}

void ContestRewardItemTagImporter::ImportRecord(const Record& record)
{
    const std::string name = record.Text("RewardItemName");
    const auto assetId = record.PlainInt("AssetId");
    // An AssetId that is empty or no plain number is logged with the item's name, and the line is
    // dropped.
    if (!assetId)
        return _log.Error("ItemId is not number: {} {}", record.Text("AssetId"), name);
    // Every item with this asset gets the same tags. If there is none, the loop does nothing and
    // no message is written.
    for (const auto& item : _data.ItemsSharing(*assetId))
        SetupTagging(record, *item);
}

// Goes through the item's tag cells, sets the fields whose tags are known and gathers the unknown
// names, so that one bad tag does not cost the item its others.
void ContestRewardItemTagImporter::SetupTagging(const Record& record, DB::Item& item)
{
    std::string missing;
    for (const TagCell& cell : TagCellsOf(item)) {
        const std::string name = record.Text(cell.Header);
        // An empty cell leaves its field as it was. Feature6 is passed over whatever it holds, so
        // it is never reported as missing.
        if (name.empty() || cell.Header == "Feature6")
            continue;
        // Features are looked for in FeatureTags first, which lets an unknown one fall through to
        // the list below. Colours are not part of that table and go straight to their own.
        if (cell.IsColor() || _data.FeatureTags.contains(name)) {
            cell.Field = cell.Tags(_data).at(name);
            continue;
        }
        missing += name + ", ";
        // A missing Feature1 is told twice: at once by itself, and again in the item's summary.
        if (cell.Header == "Feature1")
            _log.Error("missing tag {}", name);
    }
    // One summary for each item, with the names joined as "Lace, Denim, ", the last comma
    // included.
    if (!missing.empty())
        _log.Error("Product: {}:Missing Tag {}", item.ItemId, missing);
}

}
