/*
 * Handles what comes after a contest entry: fetching and caching the top ten, turning ranks into
 * percent scores, and paying entry rewards and the winner's bonus. Server replies are merged into
 * the save inside Atomically. The top ten is then written to preferences, from where GetTopTenList
 * parses it and requests the winners' names. Payouts are guarded by marks written to the save
 * before the request goes out and cleared with the payment, so a lost answer can be asked for
 * again without paying twice. Result callbacks receive -1 for a local or network failure and
 * otherwise the server's error code, or 0.
 */
#include "features/contests/ContestService.h"

#include "controller/GameController.h"
#include "data/contests/Contest.h"
#include "data/economy/LevelConfig.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "features/contests/ContestNetwork.h"
#include "features/contests/ContestSystemWebService.h"
#include "features/dressup/OutfitText.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sqlite/ISQLiteConnection.h"
#include "foundation/sqlite/SQLiteException.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/formats/Guid.h"
#include "runtime/time/Clock.h"
#include "services/analytics/StatisticsService.h"
#include "services/platform/QoxaGooglePlayGameServices.h"
#include "services/platform/SystemInfo.h"
#include "social/SocialWebService.h"
#include "social/StandardCloudBackupManager.h"

namespace Korrin::Services {

using Vessa::Net::Datamodel::RequestPriority;
using Vessa::UserService::StandardCloudBackupManager;
using WebService::ContestSystemWebService;

// Declared outside the unnamed namespace so that it keeps external linkage; LogEarned uses it to
// tag each logged reward with the contest's kind.
TransactionSubSubType ContestKindOf(const DB::Contest& contest);

namespace {

// Holds the ids of contests whose stored top ten still counts as fresh. The lists themselves sit
// under each contest's own ContestTopTenKey.
constexpr auto TopTenCacheKey = "ContestTopTenCache";
// Holds the time at which the current freshness window was opened, not the time at which it ends.
// One window is shared by all contests.
constexpr auto TopTenExpireKey = "ContestTopTenExpireDate";

// May be null, so callers test the result before use and then behave as if nothing were cached.
Ptr<Vessa::IO::Preferences> Prefs()
{
    return Vessa::IO::Preferences::Instance();
}

Handle<GameController> Game()
{
    return GameController::Instance();
}

// Does nothing when there is no statistics service, so a payout never depends on logging.
void LogEarned(TransactionType type, TransactionSubType subType, const DB::Contest& contest, int amount)
{
    if (const auto statistics = StatisticsService::Instance())
        statistics->LogTransaction(type, subType, ContestKindOf(contest), amount, contest.ContestId, contest.Title, 0,
                                   "");
}

}

// Top ten entries

void ContestService::TopTenData::InitFromServer(const Json& table, int totalUser, int baseScore)
{
    if (const Json* value = table.Find("record_id"))
        RecordId = ContestSystemWebService::IntOf(*value);
    if (const Json* value = table.Find("rank"))
        Rank = ContestSystemWebService::IntOf(*value);
    // A value that is not text, such as a JSON null, becomes an empty string instead of its
    // printed form.
    if (const Json* value = table.Find("image_path"))
        ImagePath = value->IsText() ? value->ToString() : std::string();
    if (const Json* value = table.Find("meta"))
        Meta = value->IsText() ? value->ToString() : std::string();
    // Must follow the reading of the rank, because GetScore works from it.
    Score = GetScore(Rank, totalUser, baseScore);
}

// Reads back what GetHashtableToSave wrote. The score is taken as stored, since the entrant count
// and base needed to compute it again are not kept with the entry.
void ContestService::TopTenData::InitFromPref(const Json& table)
{
    // Takes plain JSON numbers directly and leaves other representations to IntOf.
    const auto number = [](const Json& value) {
        return value.IsNumber() ? value.AsInt() : ContestSystemWebService::IntOf(value);
    };
    if (const Json* value = table.Find("record_id"))
        RecordId = number(*value);
    if (const Json* value = table.Find("rank"))
        Rank = number(*value);
    if (const Json* value = table.Find("score"))
        Score = number(*value);
    if (const Json* value = table.Find("image_path"))
        ImagePath = value->ToString();
    if (const Json* value = table.Find("meta"))
        Meta = value->ToString();
}

// The key names must match those in InitFromPref, or a stored list loses the field when it is read
// back.
Json ContestService::TopTenData::GetHashtableToSave() const
{
    return Json::Table(
        {{"record_id", RecordId}, {"rank", Rank}, {"score", Score}, {"image_path", ImagePath}, {"meta", Meta}});
}

// Scores

int ContestService::GetScore(int rank, int totalUser, int baseScore)
{
    if (rank == 1)
        return 100;
    // Also keeps the division below from dividing by zero.
    if (totalUser == 0)
        return baseScore;
    int base = baseScore;
    // With this switch on, small contests use a higher floor than the contest's own: 150 entrants
    // give 95 and 151 give 92. Above 1000 entrants baseScore stays in force.
    if (const auto game = Game(); game && game->EnableNewChallengeAlgorithm) {
        if (totalUser <= 100)
            base = 97;
        else if (totalUser <= 150)
            base = 95;
        else if (totalUser <= 300)
            base = 92;
        else if (totalUser <= 500)
            base = 85;
        else if (totalUser <= 1000)
            base = 77;
    }
    // Last place gets exactly the base, and a rank beyond the entrant count cannot fall below it.
    if (rank >= totalUser)
        return base;
    // Multiplies before dividing so that integer division does not wipe out the fraction. With
    // base 77 and 1000 entrants, rank 500 gives 100 - 11500 / 1000 = 89. Rank 10 gives 100 - 230 /
    // 1000 = 100, which the cap lowers to 99 so that 100 is left to first place.
    return std::min(99, 100 - ((100 - base) * rank) / totalUser);
}

bool ContestService::IsRanked(const DB::UserContest& entry)
{
    return entry.Ranking >= 1;
}

// An entry without a rank yet scores the contest's BasePercent.
int ContestService::EntryScore(const DB::UserContest& entry, const DB::Contest& contest)
{
    return IsRanked(entry) ? GetScore(entry.Ranking, entry.TotalUser, contest.BasePercent) : contest.BasePercent;
}

// Top ten

void ContestService::UpdateContestAndTopTen(const Ptr<DB::Contest>& contest, Result callback, bool isCheat)
{
    if (!ContestNetwork::IsUsable())
        return callback(false, -1);
    const auto entry = GetUserContest(contest->ContestId);
    if (entry && entry->ServerRecordId == FakeResultRecordId) {
        Log::Info("Fake result contest");
        return callback(true, 0);
    }
    const auto prefs = Prefs();
    // The stored list is accepted only if the entry also has its entrant count, since scores
    // depend on it. IsTopTenExpired comes last because it is more than a test: it may empty the
    // fresh list and open a new window.
    if (prefs && prefs->HasKey(contest->ContestTopTenKey()) && entry && entry->TotalUser != 0 &&
        !IsTopTenExpired(contest->ContestId)) {
        Log::Info("Get Cache");
        return callback(true, 0);
    }
    Json arguments = Arguments(contest);
    arguments.Set("record_id", RecordIdOf(contest->ContestId));
    arguments.Set("is_cheat", isCheat ? 1 : 0);
    const auto request = ContestSystemWebService().ActionGetTopTen(
        arguments, ContestNetwork::NextPass(Keep(this, [this, contest, callback](const Json& reply) {
            if (!ContestSystemWebService::IsSuccess(reply))
                return callback(false, ContestSystemWebService::IntOf(reply["error_code"]));
            const int entrants = ContestSystemWebService::IntOf(reply["total_user"]);
            const int rank = ContestSystemWebService::IntOf(reply["rank"]);
            // The server's record and the rank reach the save together; a failed commit leaves both for the next ask,
            // and nothing is cached meanwhile.
            try {
                Data()->Atomically([&] {
                    const auto entry = GetUserContest(contest->ContestId);
                    if (!entry)
                        return;
                    // The server's record of the entry closes a collect made from another copy of this save; one
                    // that this save started and never finished stays owed (see UpdateRecordData).
                    if (const Json& record = reply["data"];
                        record.IsTable() && ContestSystemWebService::IntOf(record["contest_id"]) == contest->ContestId)
                        UpdateRecordData(record);
                    entry->TotalUser = entrants;
                    // A rank of 0 or less in the reply keeps the ranking the entry already had.
                    if (rank > 0)
                        entry->Ranking = rank;
                    Data()->Connection()->Update(*entry);
                });
            } catch (const SQLite::SQLiteException& error) {
                Log::Warning("Contest {} top ten not saved: {}", contest->ContestId, error.what());
                return callback(false, -1);
            }
            // Reached only after the commit. A reply without a list still counts as success, but
            // the contest is not marked fresh, so the next call may ask again.
            if (const Json& topTen = reply["top_ten"]; topTen.IsList()) {
                Json stored = Json::List();
                for (const Json& table : topTen.Items()) {
                    if (!table.IsTable())
                        continue;
                    TopTenData data;
                    data.InitFromServer(table, entrants, contest->BasePercent);
                    stored.Add(data.GetHashtableToSave());
                }
                if (const auto prefs = Prefs()) {
                    prefs->SetArrayList(contest->ContestTopTenKey(), stored);
                    // Saving is left to the Save below, so the list and its freshness mark are
                    // written together.
                    AddTopTenCache(contest->ContestId, false);
                    prefs->Save();
                }
            }
            callback(true, 0);
        })));
    request->ErrorHandler = ContestNetwork::Failed("Contest top ten: ", [callback] { callback(false, -1); });
    request->Commit(RequestPriority::High);
}

// Answers whether the contest must be asked for again, and rolls the shared window over when its
// time is up.
bool ContestService::IsTopTenExpired(int contestId)
{
    const auto prefs = Prefs();
    if (!prefs)
        return true;
    const auto opened = prefs->GetDateTime(TopTenExpireKey);
    const int minutes = Game() ? Game()->ContestTopTenExpireMinutes : 10;
    // The window runs from its opening and not from each fetch. With 10 minutes, a contest fetched
    // in minute 9 is fresh for only one more minute, because the whole list is emptied at minute
    // 10.
    if (!opened || Clock::UtcNow() - *opened >= TimeSpan::FromMinutes(minutes)) {
        prefs->SetArrayList(TopTenCacheKey, Json::List());
        prefs->SetDateTime(TopTenExpireKey, Clock::UtcNow());
        prefs->Save();
    }
    const Json fresh = prefs->GetArrayList(TopTenCacheKey, Json::List());
    const std::string id = std::to_string(contestId);
    // Ids are compared as text, the form in which AddTopTenCache stores them.
    return std::ranges::none_of(fresh.Items(), [&](const Json& value) { return value.ToString() == id; });
}

// Makes the next UpdateContestAndTopTen ask the server for any contest. The stored top tens and
// the window's opening time stay as they are.
void ContestService::ForgetFreshTopTens()
{
    if (const auto prefs = Prefs()) {
        prefs->SetArrayList(TopTenCacheKey, Json::List());
        prefs->Save();
    }
}

void ContestService::AddTopTenCache(int contestId, bool saveNow)
{
    const auto prefs = Prefs();
    if (!prefs)
        return;
    Json fresh = prefs->GetArrayList(TopTenCacheKey, Json::List());
    const std::string id = std::to_string(contestId);
    // Keeps each id in the list once, however often the contest is fetched within a window.
    if (std::ranges::any_of(fresh.Items(), [&](const Json& value) { return value.ToString() == id; }))
        return;
    fresh.Add(id);
    prefs->SetArrayList(TopTenCacheKey, fresh);
    if (saveNow)
        prefs->Save();
}

// Returns the parsed list from memory if there is one, otherwise from preferences. It sends no
// request for the list, but the first parse requests the winners' names, which arrive later
// through TopTenNamesArrived.
std::vector<ContestService::TopTenData> ContestService::GetTopTenList(const Ptr<DB::Contest>& contest)
{
    if (!contest)
        return {};
    // A list found here is returned without looking at preferences and without asking for names
    // again.
    if (const auto found = _topTenDictionary.find(contest->ContestId); found != _topTenDictionary.end())
        return found->second;
    const auto prefs = Prefs();
    if (!prefs || !prefs->HasKey(contest->ContestTopTenKey()))
        return {};
    std::vector<TopTenData> list;
    std::vector<std::string> userIds;
    const Json stored = prefs->GetArrayList(contest->ContestTopTenKey(), Json::List());
    for (const Json& table : stored.Items()) {
        TopTenData& data = list.emplace_back();
        data.InitFromPref(table);
        // Entries whose meta cannot be read, or carries no user id, stay in the list but are left
        // out of the name request.
        if (std::string userId = ResolveMeta(data.Meta).UserId; !userId.empty())
            userIds.push_back(std::move(userId));
    }
    _topTenDictionary.insert_or_assign(contest->ContestId, list);
    if (!userIds.empty())
        GetUserProfileNameByUserIds(contest->ContestId, userIds);
    return list;
}

// No value means that no names have arrived for this contest; an empty map means that the answer
// held none.
std::optional<OrderedMap<std::string, std::string>> ContestService::TopTenUserNames(int contestId) const
{
    if (const auto found = _topTenUserIdByContestId.find(contestId); found != _topTenUserIdByContestId.end())
        return found->second;
    return std::nullopt;
}

// Unreadable meta gives a default DecodedMeta, so callers test its fields instead of handling an
// error.
ContestService::DecodedMeta ContestService::ResolveMeta(const std::string& meta)
{
    DecodedMeta decoded;
    if (const auto outfit = OutfitText::Read(*Data(), meta)) {
        decoded.Items = outfit->Items;
        decoded.PoseId = outfit->PoseId;
        decoded.ExpressionId = outfit->ExpressionId;
        decoded.UserId = outfit->UserId;
    }
    return decoded;
}

void ContestService::GetUserProfileNameByUserIds(int contestId, const std::vector<std::string>& userIds)
{
    const auto details = Vessa::ApplicationDetails::CurrentDetails();
    const auto request = Vessa::WebService::Social::SocialWebService().ActionGetUserProfilesByUserId(
        details ? details->AppCode : std::string(), fmt::format("{}", fmt::join(userIds, ",")), "", "", "",
        ContestNetwork::NextPass(Keep(this, [this, contestId](const Json& reply) {
            // Only the presence of the key is tested, not its value. Without it nothing is stored
            // and no event is raised.
            if (!reply.Contains("success"))
                return;
            OrderedMap<std::string, std::string> names;
            // Profiles are gathered from every list in the reply, whatever its key. For a user id
            // that occurs twice, try_emplace keeps the first name.
            for (const auto& member : reply.Members()) {
                if (!member.Value.IsList())
                    continue;
                for (const Json& profile : member.Value.Items())
                    if (profile.IsTable())
                        names.try_emplace(profile["user_id"].ToString(), profile["user_display_name"].ToString());
            }
            _topTenUserIdByContestId.insert_or_assign(contestId, std::move(names));
            // Raised after the names are stored, so a listener can call TopTenUserNames at once.
            TopTenNamesArrived.Raise(contestId);
        })));
    request->ErrorHandler = ContestNetwork::Failed("Contest winner names: ", [] {});
    request->Commit(RequestPriority::High);
}

// Rewards

void ContestService::GetReward(const Ptr<DB::Contest>& contest, Result callback)
{
    if (!ContestNetwork::IsUsable())
        return callback(false, -1);
    const auto entry = GetUserContest(contest->ContestId);
    if (entry && entry->ServerRecordId == FakeResultRecordId) {
        Log::Info("GetReward from fake result");
        // Paid without a request; the transaction keeps the payout and the rewarded mark together.
        Data()->Atomically([&] { OnGetRewardSuccess(contest, entry); });
        return callback(true, 0);
    }
    Json arguments = Arguments(contest);
    arguments.Set("record_id", RecordIdOf(contest->ContestId));
    // Whether this save began the collect before and lost its answer or its payout.
    const bool wasOwed = IsCollecting(contest->ContestId);
    // Saved before the server marks the reward as given: until the payout's commit clears it, the entry stays owed.
    if (entry && entry->Rewarded == 0)
        SetCollecting(contest->ContestId, true);
    const auto request = ContestSystemWebService().ActionGetReward(
        arguments, ContestNetwork::NextPass(Keep(this, [this, contest, callback, wasOwed](const Json& reply) {
            if (!ContestSystemWebService::IsSuccess(reply))
                return callback(false, ContestSystemWebService::IntOf(reply["error_code"]));
            // A reward that the server gave before this request, to a collect that this save never began, went to
            // another copy of the save, such as the device whose backup this one restored: it is not paid again.
            const bool paidElsewhere = !wasOwed && ContestSystemWebService::IntOf(reply["rewarded_before"]) > 0;
            // Paid once: an entry that the server or an earlier answer marked as rewarded is not paid again. The
            // merge and the payout are one commit; a failed one leaves the entry to be collected again.
            const auto before = GetUserContest(contest->ContestId);
            // Read before the merge below, so that a rewarded state brought in by this same reply
            // does not stop the payout it belongs to.
            const bool wasRewarded = before && before->Rewarded != 0;
            bool paid = false;
            try {
                Data()->Atomically([&] {
                    if (const Json& data = reply["data"]; data.IsTable())
                        UpdateRecordData(data);
                    const auto entry = GetUserContest(contest->ContestId);
                    if (!entry || wasRewarded)
                        return;
                    // If rewarded_before is 1 and nothing was owed, the entry is closed without
                    // payment. If the collect was owed, the same answer pays.
                    if (!paidElsewhere) {
                        OnGetRewardSuccess(contest, entry);
                        paid = true;
                        return;
                    }
                    entry->Rewarded = 1;
                    entry->Save();
                    SetCollecting(contest->ContestId, false);
                });
            } catch (const SQLite::SQLiteException& error) {
                Log::Warning("Contest {} reward not saved: {}", contest->ContestId, error.what());
                return callback(false, -1);
            }
            // Only after a successful commit, and only when something was paid.
            if (paid)
                StandardCloudBackupManager::BackupWhatTheServerGave(Data()->UserData()->UserLevel);
            callback(true, 0);
        })));
    request->ErrorHandler = ContestNetwork::Failed("Contest reward: ", [callback] { callback(false, -1); });
    request->Commit(RequestPriority::High);
}

namespace {

std::string WinnerClaimKey(int contestId)
{
    return fmt::format("contest_{}_winner_claim", contestId);
}

// Records that the winner's view was reached, as a whole number of game time; 0.4 truncates to 0
// and is stored as 1.
void MarkSeen(UserDataService& data, DB::Contest& contest)
{
    // A game time of 0 would read as never seen.
    contest.SetFirstViewGameTime(std::max(1, Truncate(data.UserData()->GameTime.Get())));
}

}

// True while a claim is waiting for its payout, not after the bonus was paid: GetWinnerBonus
// clears the claim when it pays.
bool ContestService::IsWinnerBonusClaimed(int contestId)
{
    const std::string key = WinnerClaimKey(contestId);
    return !Data()->GetSavedSetting(key, key).empty();
}

// Asks for the winner's bonus under a claim id kept in the save. A repeated call sends the same id
// until an answer settles it, which lets the server recognise a repeat.
void ContestService::GetWinnerBonus(const Ptr<DB::Contest>& contest, Result callback)
{
    if (!ContestNetwork::IsUsable())
        return callback(false, -1);
    const std::string key = WinnerClaimKey(contest->ContestId);
    // A claim left by an earlier call is reused; a new id is made only when none is waiting.
    std::string claim = Data()->GetSavedSetting(key, key);
    if (claim.empty()) {
        claim = NewGuid();
        try {
            Data()->SetSavedSetting(key, key, claim);
        } catch (const SQLite::SQLiteException& error) {
            // Unsent: a claim that the save could not keep could be recorded and never paid.
            Log::Warning("Contest {} winner bonus not claimed: {}", contest->ContestId, error.what());
            return callback(false, -1);
        }
    }
    Json arguments = Arguments(contest);
    arguments.Set("device_unqiue_id", Vessa::SystemInfo::DeviceUniqueIdentifier());
    arguments.Set("claim_id", claim);
    const auto request = ContestSystemWebService().ActionGetWinnerBonus(
        arguments, ContestNetwork::NextPass(Keep(this, [this, contest, callback, key, claim](const Json& reply) {
            const auto data = Data();
            if (!ContestSystemWebService::IsSuccess(reply)) {
                const int code = ContestSystemWebService::IntOf(reply["error_code"]);
                // This refusal is final, so the claim is dropped and the contest marked as seen.
                // Other error codes keep the claim, and ClaimUnansweredWinnerBonuses can send it
                // again.
                if (code == WinnerBonusCollectedBefore) {
                    Log::Info("The winner's bonus of contest {} was collected before on this account",
                              contest->ContestId);
                    // Clears only the claim that this request carried; a different one saved
                    // meanwhile stays.
                    if (data->GetSavedSetting(key, key) == claim)
                        data->SetSavedSetting(key, key, "");
                    MarkSeen(*data, *contest);
                }
                return callback(false, code);
            }
            // The server gave the bonus to this claim, now or at an earlier sending whose answer was lost: it is paid
            // while the save still holds the claim, and the payout clears it in the same commit.
            bool paid = false;
            try {
                data->Atomically([&] {
                    // If the same claim is answered twice, the second answer finds it cleared and
                    // pays nothing.
                    if (data->GetSavedSetting(key, key) != claim)
                        return;
                    data->EarnCoin(WinnerBonus, TransactionPlace::CONTEST_WINNER);
                    data->SetSavedSetting(key, key, "");
                    paid = true;
                });
            } catch (const SQLite::SQLiteException& error) {
                Log::Warning("Contest {} winner bonus not saved: {}", contest->ContestId, error.what());
                return callback(false, -1);
            }
            MarkSeen(*data, *contest);
            if (paid)
                StandardCloudBackupManager::BackupWhatTheServerGave(data->UserData()->UserLevel);
            if (const auto statistics = StatisticsService::Instance(); statistics && paid)
                statistics->LogTransaction(TransactionType::coins_in, TransactionSubType::see_winner_bonus,
                                           TransactionSubSubType::none, WinnerBonus);
            // False with code 0 means that the server agreed but this save no longer held the
            // claim, so nothing was paid now.
            callback(paid, 0);
        })));
    request->ErrorHandler = ContestNetwork::Failed("Contest winner bonus: ", [callback] { callback(false, -1); });
    request->Commit(RequestPriority::High);
}

// Sends every waiting claim of the finished contests again. The paid function runs once for each
// contest whose bonus is really given, and not for refusals or failures; it may be empty.
void ContestService::ClaimUnansweredWinnerBonuses(std::function<void(const Ptr<DB::Contest>&)> paid)
{
    for (const int id : FinishedContestIdList()) {
        const auto contest = GetContest(id);
        if (!contest || !IsWinnerBonusClaimed(id))
            continue;
        Log::Info("The winner's bonus of contest {} was claimed without an answer; claimed again", id);
        GetWinnerBonus(contest, [contest, paid](bool given, int) {
            if (given && paid)
                paid(contest);
        });
    }
}

// Only asks and changes nothing in the save. False also covers no network, a failed request and an
// error reply, so it does not prove that the bonus is still open.
void ContestService::IsWinnerBonusCollected(const Ptr<DB::Contest>& contest,
                                            std::function<void(bool collected)> callback)
{
    if (!ContestNetwork::IsUsable())
        return callback(false);
    Json arguments = Arguments(contest);
    arguments.Set("device_unqiue_id", Vessa::SystemInfo::DeviceUniqueIdentifier());
    const auto request = ContestSystemWebService().ActionCheckWinnerBonus(
        arguments, ContestNetwork::NextPass(Keep(this, [callback](const Json& reply) {
            callback(ContestSystemWebService::IsSuccess(reply) &&
                     ContestSystemWebService::IntOf(reply["collected"]) > 0);
        })));
    request->ErrorHandler = ContestNetwork::Failed("Contest winner bonus check: ", [callback] { callback(false); });
    request->Commit(RequestPriority::High);
}

// Pays everything the entry has earned and then closes it. It does not check Rewarded itself:
// callers decide whether to pay, pass an entry that is not null, and wrap the call in Atomically
// so that currency, unlocks and the rewarded mark are committed together.
void ContestService::OnGetRewardSuccess(const Ptr<DB::Contest>& contest, const Ptr<DB::UserContest>& entry)
{
    const auto data = Data();
    const int score = EntryScore(*entry, *contest);
    if (score >= contest->ParticipantResultPercent) {
        if (contest->RewardParticipantType == "coin") {
            const int coins = GetParticipantRewardBasedOnLevel(contest->RewardParticipantValue);
            Log::Info("EarnCoin = {}", coins);
            data->EarnCoin(coins, TransactionPlace::CONTEST_REWARD);
            LogEarned(TransactionType::coins_in, TransactionSubType::show_entry, *contest, coins);
        } else if (contest->RewardParticipantType == "gem") {
            data->EarnGem(contest->RewardParticipantValue, TransactionPlace::CONTEST_REWARD);
            LogEarned(TransactionType::gems_in, TransactionSubType::show_entry, *contest,
                      contest->RewardParticipantValue);
        }
    }
    const int ranking = entry->Ranking;
    // Gives the gems of the first tier that holds the rank, 0 for an unranked entry and -1 for a
    // rank below all tiers. With tier limits of 1, 3 and 10, rank 2 gets TopMidGems and rank 11
    // gives -1.
    const auto rankGems = [&]() -> int {
        if (!IsRanked(*entry))
            return 0;
        if (ranking <= contest->TopHighValue)
            return contest->TopHighGems;
        if (ranking <= contest->TopMidValue)
            return contest->TopMidGems;
        if (ranking <= contest->TopLowValue)
            return contest->TopLowGems;
        return -1;
    }();
    if (rankGems > 0) {
        data->EarnGem(rankGems, TransactionPlace::CONTEST_REWARD);
        LogEarned(TransactionType::gems_in, TransactionSubType::good_prize, *contest, rankGems);
    } else if (rankGems != 0 && score >= contest->GoodResultPercent) {
        if (contest->RewardGoodType == "coin") {
            data->EarnCoin(contest->RewardGoodValue, TransactionPlace::CONTEST_REWARD);
            LogEarned(TransactionType::coins_in, TransactionSubType::good_prize, *contest, contest->RewardGoodValue);
        } else if (contest->RewardGoodType == "gem") {
            data->EarnGem(contest->RewardGoodValue, TransactionPlace::CONTEST_REWARD);
            LogEarned(TransactionType::gems_in, TransactionSubType::good_prize, *contest, contest->RewardGoodValue);
        }
    }
    // Comes on top of the rewards above and depends on the score alone.
    if (score >= contest->GreatResultPercent) {
        UnlockRewardItem(*contest);
        AddChallengesWin(*contest);
        const auto game = Game();
        if (const auto boards = game ? game->QoxaGooglePlayGameServices : nullptr) {
            const int wins = ChallengesWins(*contest);
            // The first matching kind decides the leaderboard. A client or multiplex contest that
            // matches none of the first three submits nothing.
            if (contest->IsBoutiqueContest())
                boards->SubmitBoutiqueChallengesWins(wins);
            else if (contest->IsMakeupContest())
                boards->SubmitMakeupChallengesWins(wins);
            else if (contest->IsDailyContest())
                boards->SubmitDailyChallengesWins(wins);
            else if (!contest->IsClientContest() && !contest->IsMultiplexContest())
                boards->SubmitFashionChallengesWins(wins);
        }
    }
    const auto game = Game();
    const auto quests = game ? game->QuestService() : nullptr;
    const auto events = EventController::Instance();
    if (quests)
        quests->GetContestReward(contest, score);
    if (events)
        events->GetContestReward(contest, score);
    if (quests)
        quests->GetContestTopResult(contest, ranking);
    if (events)
        events->GetContestTopResult(contest, ranking);
    // Marks the entry as rewarded and clears the owed mark in the caller's transaction; if it
    // rolls back, the entry can still be collected.
    entry->Rewarded = 1;
    entry->Save();
    SetCollecting(contest->ContestId, false);
}

// True from just before the reward request until the commit that settles it.
bool ContestService::IsCollecting(int contestId)
{
    const auto key = fmt::format("contest_{}_collecting", contestId);
    return Data()->GetSavedSetting(key, key) == "1";
}

void ContestService::SetCollecting(int contestId, bool collecting)
{
    // Skips the write to the save when the mark already has the wanted state.
    if (IsCollecting(contestId) == collecting)
        return;
    const auto key = fmt::format("contest_{}_collecting", contestId);
    Data()->SetSavedSetting(key, key, collecting ? "1" : "");
}

int ContestService::GetParticipantRewardBasedOnLevel(int value)
{
    const auto level = Data()->CurrentLevelConfig();
    const float multiplier = level ? level->ChallengeCashMultiplier : 1.0f;
    const int rounded = RoundToEven(multiplier * static_cast<float>(value));
    return rounded / 10 * 10 + 10;
}

// Can be called repeatedly, as the item is added only if the user lacks it.
void ContestService::UnlockRewardItem(const DB::Contest& contest)
{
    if (!Data()->HasUserUnlockItem(UnlockTypeEnum::Item, contest.RewardGreatValue))
        Data()->AddUserUnlockItem(UnlockTypeEnum::Item, contest.RewardGreatValue);
}

// Goes through all entries and makes sure that each ranked one with a great score has its item
// unlocked. It returns true if there is such an entry, even when the item was unlocked before. No
// currency is paid and no entry is changed.
bool ContestService::CheckContestFinishedAndNotRewardYet()
{
    bool any = false;
    for (const auto& entry : UserContestDictionary().Values()) {
        const auto contest = GetContest(entry->ContestId);
        if (!contest || !IsRanked(*entry) || EntryScore(*entry, *contest) < contest->GreatResultPercent)
            continue;
        UnlockRewardItem(*contest);
        any = true;
    }
    return any;
}

// Decides whether the reward at this index is shown. A great score shows every index. Below it,
// index 2 needs the participant score, index 0 needs a rank within TopLowValue or a good score,
// and index 1 stays hidden.
bool ContestService::CanShowGoodGreatRewardInResult(const Ptr<DB::Contest>& contest, int index)
{
    const auto entry = contest ? GetUserContest(contest->ContestId) : nullptr;
    if (!entry || !IsRanked(*entry))
        return false;
    const int score = GetScore(entry->Ranking, entry->TotalUser, contest->BasePercent);
    return (index == 2 && score >= contest->ParticipantResultPercent) || score >= contest->GreatResultPercent ||
           (index == 0 && entry->Ranking <= contest->TopLowValue) ||
           (index == 0 && score >= contest->GoodResultPercent);
}

}
