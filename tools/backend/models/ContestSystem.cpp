#include "backend/models/ContestWorld.h"

#include "backend/DataModel.h"
#include "runtime/formats/Encodings.h"
#include "runtime/text/Strings.h"

namespace LocalBackend {
namespace {

using Contests::Definition;
using Contests::Number;

/// The answer of a refused call, in the protocol's numbers-as-texts.
Json Refused(int errorCode)
{
    return Json::Table({{"success", "0"}, {"error_code", std::to_string(errorCode)}});
}

Json Accepted(Json reply = Json::Table())
{
    reply.Set("success", "1");
    return reply;
}

/// The argument at that place as an integer; a text or a number that is not one throws, and the caller is refused.
int IntegerArgument(const Call& call, int index)
{
    const Json value = call.Argument(index);
    if (value.IsNumber())
        return value.AsInt();
    return Number(value.ToString());
}

std::string TextArgument(const Call& call, int index, std::size_t longest)
{
    std::string text = call.Argument(index).ToString();
    if (text.size() > longest)
        throw ArgumentError("An argument of {} bytes is more than the {} allowed", text.size(), longest);
    return text;
}

constexpr std::size_t LongestId = 128;
constexpr std::size_t LongestMeta = 4096;
constexpr std::size_t LongestPicture = 4 << 20;

/// The definition of a contest of the brand that is asked for, or a refusal.
Definition ContestOf(const Call& call, int contestId, const std::string& brand)
{
    const auto contest = Contests::Find(call, contestId);
    if (!contest || contest->Brand != brand)
        throw KeyError("There is no contest {} of {}", contestId, brand);
    return *contest;
}

// actionSubmitContest: contest_id, device_unqiue_id, record_id, image_data, platform, brand, is_beta, meta
Json SubmitContest(const Call& call)
{
    Contests::Refresh(call);
    const Definition contest = ContestOf(call, IntegerArgument(call, 0), TextArgument(call, 5, LongestId));
    const std::string device = TextArgument(call, 1, LongestId);
    if (device.empty())
        return Refused(1);
    const std::int64_t now = Contests::Now();
    if (now < contest.StartTimestamp || now >= contest.EndTimestamp)
        return Refused(5);
    const auto picture = Contests::DecodeJpeg(TextArgument(call, 3, LongestPicture));
    if (!picture)
        return Refused(6);
    const std::string meta = TextArgument(call, 7, LongestMeta);
    const int recordId = Contests::Enter(call, contest, device, *picture, meta);
    return Accepted(Json::Table({{"data", Contests::RecordOf(call, recordId)}}));
}

// actionUploadShareImage: device_unqiue_id, record_id, image_data, platform, brand, is_beta, meta
Json UploadShareImage(const Call& call)
{
    const auto picture = Contests::DecodeJpeg(TextArgument(call, 2, LongestPicture));
    if (!picture || TextArgument(call, 0, LongestId).empty())
        return Refused(6);
    return Accepted(Json::Table({{"imagePath", Contests::AddressOf(call, Contests::StorePicture(call, *picture))}}));
}

// actionUpdateContest: device_unqiue_id, record_id, finishedContestlastUpdate, userRecordLatestUpdate, platform,
// brand, is_beta
Json UpdateContest(const Call& call)
{
    Contests::Refresh(call);
    const std::string device = TextArgument(call, 0, LongestId);
    const std::string brand = TextArgument(call, 5, LongestId);
    const int finishedSince = IntegerArgument(call, 2);
    const int recordsSince = IntegerArgument(call, 3);

    Json finished = Json::List();
    std::int64_t latest = finishedSince;
    for (const Json& row : call.Database.Run(
             "SELECT contest_id, finished_at FROM contest_finished WHERE finished_at > ? ORDER BY finished_at",
             {finishedSince})) {
        if (const auto contest = Contests::Find(call, Number(row["contest_id"].ToString()));
            contest && contest->Brand == brand)
            finished.Add(row["contest_id"].ToString());
        // A stamp of 2038 or later is more than an int holds.
        latest = std::max<std::int64_t>(latest, std::stoll(row["finished_at"].ToString()));
    }
    Json voting = Json::List();
    for (const Definition& contest : Contests::All(call))
        if (contest.Brand == brand && Contests::IsVoting(contest))
            voting.Add(Json::Table({{"contest_id", std::to_string(contest.ContestId)},
                                    {"final_round_started", Contests::IsFinalRound(contest) ? "True" : "False"},
                                    {"average_voted_count", Contests::AverageVotes(call, contest.ContestId)}}));
    Json records = Json::List();
    for (const Json& row : call.Database.Run(
             "SELECT record_id FROM contest_entry WHERE device = ? AND user_last_update > ? ORDER BY record_id",
             {device, recordsSince}))
        records.Add(Contests::RecordOf(call, Number(row["record_id"].ToString())));
    return Accepted(Json::Table(
        {{"server_timestamp", std::to_string(Contests::Now())},
         {"contest_data", Json::Table({{"latest_update", std::to_string(latest)}, {"finished_list", finished}})},
         {"voting_contest_data", Json::Table({{"voting_list", voting}})},
         {"blacklist_contest_data", Json::List()},
         {"record_data", records}}));
}

// actionGetVotingList: contest_id, device_unqiue_id, record_id, platform, brand, is_beta, is_cheat
Json GetVotingList(const Call& call)
{
    Contests::Refresh(call);
    const Definition contest = ContestOf(call, IntegerArgument(call, 0), TextArgument(call, 4, LongestId));
    const std::string device = TextArgument(call, 1, LongestId);
    if (!Contests::IsVoting(contest))
        return Refused(4);
    if (Contests::VotesLeft(call, contest, device) <= 0)
        return Refused(Contests::VotesUsedUp);
    const auto pair = Contests::PairFor(call, contest, device);
    if (!pair)
        return Refused(7);
    const auto vote = [&](int recordId) {
        return Json::Table(
            {{"record_id", std::to_string(recordId)}, {"image_path", Contests::PicturePath(call, recordId)}});
    };
    return Accepted(Json::Table({{"final_round_started", Contests::IsFinalRound(contest) ? "1" : "0"},
                                 {"vote1", vote(pair->first)},
                                 {"vote2", vote(pair->second)}}));
}

/// A vote or a skip of a pair that the contest has, by a device that has votes left.
Json CastVote(const Call& call, bool isSkip)
{
    Contests::Refresh(call);
    const Definition contest = ContestOf(call, IntegerArgument(call, 0), TextArgument(call, 6, LongestId));
    const std::string device = TextArgument(call, 1, LongestId);
    const int winner = IntegerArgument(call, 3);
    const int loser = IntegerArgument(call, 4);
    if (!Contests::IsVoting(contest))
        return Refused(4);
    if (Contests::VotesLeft(call, contest, device) <= 0)
        return Refused(Contests::VotesUsedUp);
    if (winner == loser || !Contests::IsVotable(call, contest.ContestId, winner, device) ||
        !Contests::IsVotable(call, contest.ContestId, loser, device))
        return Refused(8);
    Contests::CountVote(call, contest, device, winner, loser, isSkip);
    const auto side = [&](int recordId) {
        return Json::Table({{"record_id", std::to_string(recordId)},
                            {"ratio", std::to_string(Contests::Ratio(call, recordId))},
                            {"rank", std::to_string(Contests::RankOf(call, contest.ContestId, recordId))}});
    };
    return Accepted(Json::Table({{"winner", side(winner)},
                                 {"loser", side(loser)},
                                 {"vote_finished", Contests::VotesLeft(call, contest, device) <= 0 ? "1" : "0"}}));
}

// actionGetTopTen: contest_id, record_id, platform, brand, is_beta, is_cheat. The reply's "data" is the asker's entry.
Json GetTopTen(const Call& call)
{
    Contests::Refresh(call);
    const Definition contest = ContestOf(call, IntegerArgument(call, 0), TextArgument(call, 3, LongestId));
    if (!Contests::IsFinished(call, contest.ContestId))
        return Refused(4);
    const int sentId = IntegerArgument(call, 1);
    const auto owned = Contests::OwnedEntry(call, sentId);
    const int recordId = owned.value_or(sentId);
    Json topTen = Json::List();
    int rank = 0;
    for (const int entry : Contests::Standings(call, contest.ContestId)) {
        if (++rank > 10)
            break;
        const Json row = Contests::RecordOf(call, entry);
        topTen.Add(Json::Table({{"record_id", std::to_string(entry)},
                                {"image_path", Contests::PicturePath(call, entry)},
                                {"meta", row["meta"]},
                                {"rank", std::to_string(rank)}}));
    }
    Json reply = Json::Table({{"total_user", std::to_string(Contests::EntrantCount(call, contest.ContestId))},
                              {"rank", std::to_string(Contests::RankOf(call, contest.ContestId, recordId))},
                              {"top_ten", topTen}});
    // The asker's own entry as the server keeps it: a save restored on another device learns here that its reward
    // was collected after the backup was made.
    if (const Json record = owned ? Contests::RecordOf(call, *owned) : Json();
        record.IsTable() && record["contest_id"].ToString() == std::to_string(contest.ContestId))
        reply.Set("data", record);
    return Accepted(reply);
}

// actionGetReward: contest_id, record_id, platform, brand, is_beta. The entry is marked once; a second call gets the
// same answer, since the game pays on its side only once, and asks again when the answer or its payout was lost.
// "rewarded_before" tells a copy of the save that never began the collect that another copy made it. The call names
// no device: only the owner's key of the entry, which its owner alone was given, collects it, never its record id that
// every voter and the top ten see.
Json GetReward(const Call& call)
{
    Contests::Refresh(call);
    const Definition contest = ContestOf(call, IntegerArgument(call, 0), TextArgument(call, 3, LongestId));
    const auto owned = Contests::OwnedEntry(call, IntegerArgument(call, 1));
    if (!owned)
        return Refused(9);
    const int recordId = *owned;
    const auto rows = call.Database.Run(
        "SELECT rewarded FROM contest_entry WHERE record_id = ? AND contest_id = ? AND device IS NOT NULL",
        {recordId, contest.ContestId});
    if (rows.empty())
        return Refused(9);
    if (!Contests::IsFinished(call, contest.ContestId))
        return Refused(4);
    const bool rewardedBefore = rows.front()["rewarded"].ToString() == "1";
    if (!rewardedBefore)
        call.Database.Run("UPDATE contest_entry SET rewarded = 1, user_last_update = ? WHERE record_id = ?",
                          {Contests::NextStamp(call), recordId});
    return Accepted(
        Json::Table({{"data", Contests::RecordOf(call, recordId)}, {"rewarded_before", rewardedBefore ? "1" : "0"}}));
}

/// Whether the bonus for having seen the winner of the contest went to the device, or to any device that signed in to
/// an account with it.
bool IsWinnerBonusCollected(const Call& call, int contestId, const std::string& device)
{
    return !call.Database
                .Run("SELECT 1 FROM contest_winner_bonus WHERE contest_id = ? AND (device = ? OR device IN (SELECT "
                     "other.device FROM account_device AS own JOIN account_device AS other USING (account) WHERE "
                     "own.device = ?))",
                     {contestId, device, device})
                .empty();
}

// actionGetWinnerBonus: contest_id, device_unqiue_id, platform, brand, is_beta, claim_id. The bonus for having seen the
// winner of a finished contest goes once to a player: a device that collected it, or any device that signed in to an
// account with it, is refused, so that a second device or a restored older save does not collect it again. The claim's
// id, which the game keeps in its save before it sends the claim, tells a claim sent again after its answer was lost:
// the same device under the same id is answered as given, "recorded_before", and the game pays it if its save has not.
// A claim that names no id, as an older game's, is given once to the device and refused after.
Json GetWinnerBonus(const Call& call)
{
    Contests::Refresh(call);
    const Definition contest = ContestOf(call, IntegerArgument(call, 0), TextArgument(call, 3, LongestId));
    const std::string device = TextArgument(call, 1, LongestId);
    const std::string claim = TextArgument(call, 5, LongestId);
    if (device.empty())
        return Refused(1);
    if (!Contests::IsFinished(call, contest.ContestId))
        return Refused(4);
    if (!claim.empty() &&
        !call.Database
             .Run("SELECT 1 FROM contest_winner_claim WHERE contest_id = ? AND device = ? AND claim = ?",
                  {contest.ContestId, device, claim})
             .empty())
        return Accepted(Json::Table({{"recorded_before", "1"}}));
    if (IsWinnerBonusCollected(call, contest.ContestId, device))
        return Refused(Contests::CollectedBefore);
    call.Database.Run("INSERT INTO contest_winner_bonus (contest_id, device) VALUES (?, ?)",
                      {contest.ContestId, device});
    if (!claim.empty())
        call.Database.Run("INSERT INTO contest_winner_claim (contest_id, device, claim) VALUES (?, ?, ?)",
                          {contest.ContestId, device, claim});
    return Accepted(Json::Table({{"recorded_before", "0"}}));
}

// actionCheckWinnerBonus: contest_id, device_unqiue_id, platform, brand, is_beta. Whether the player collected the
// winner's bonus of the contest before, so that a popup that offers it is not shown again.
Json CheckWinnerBonus(const Call& call)
{
    const Definition contest = ContestOf(call, IntegerArgument(call, 0), TextArgument(call, 3, LongestId));
    const std::string device = TextArgument(call, 1, LongestId);
    if (device.empty())
        return Refused(1);
    return Accepted(Json::Table({{"collected", IsWinnerBonusCollected(call, contest.ContestId, device) ? "1" : "0"}}));
}

// actionCheatResetVotingKey: contest_id, device_unqiue_id, platform, brand, is_beta. A developer's action: refused
// unless the server was started for one.
Json CheatResetVotingKey(const Call& call)
{
    if (!call.Developer)
        return Json::Table({{"success", "0"}});
    call.Database.Run("DELETE FROM contest_voter WHERE contest_id = ? AND device = ?",
                      {IntegerArgument(call, 0), TextArgument(call, 1, LongestId)});
    return Accepted();
}

const DataModel contestSystem("Qoxa_ContestSystem", Contests::Schema(),
                              {{"actionSubmitContest", SubmitContest},
                               {"actionUploadShareImage", UploadShareImage},
                               {"actionUpdateContest", UpdateContest},
                               {"actionGetVotingList", GetVotingList},
                               {"actionVote", [](const Call& call) { return CastVote(call, false); }},
                               {"actionSkipVote", [](const Call& call) { return CastVote(call, true); }},
                               {"actionGetTopTen", GetTopTen},
                               {"actionGetReward", GetReward},
                               {"actionGetWinnerBonus", GetWinnerBonus},
                               {"actionCheckWinnerBonus", CheckWinnerBonus},
                               {"actionCheatResetVotingKey", CheatResetVotingKey}});
}
}
