/*
 * Keeps the player's view of the contests: definitions and entries from the database, the
 * finished, voting and black lists from the server, and small lists and counters in the
 * preferences. Data is loaded at first use and then held in memory. ListLock guards the shared
 * maps and lists, and nested calls take it again on the same thread, so it has to be recursive.
 * InitUpdate asks the server for changes, ApplyUpdate puts the reply in under that lock, and the
 * list methods filter the result by time, level and entry. Until a first successful reply,
 * ServerTime goes by SocialServerTime.
 */
#include "features/contests/ContestService.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/contests/Contest.h"
#include "data/contests/GlobalGroup.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "data/user/UserUnlockItem.h"
#include "features/contests/ContestNetwork.h"
#include "features/contests/ContestSystemWebService.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/io/BuildPlatform.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sqlite/ISQLiteConnection.h"
#include "foundation/sqlite/TableQuery.h"
#include "foundation/time/GameTime.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/io/Path.h"
#include "runtime/threading/ThreadPool.h"
#include "runtime/time/Clock.h"
#include "services/platform/SystemInfo.h"

#include <filesystem>

namespace Korrin::Services {

using WebService::ContestSystemWebService;

namespace {

// The names under which the values already sit in the players' preferences: a changed spelling
// would leave the stored lists and flags behind unread.
constexpr auto FinishedLastUpdateKey = "finished_contest_last_update";
constexpr auto FinishedListKey = "finished_contest_list";
constexpr auto SelectedListKey = "contest_selected_list";
constexpr auto ShowedListKey = "contest_showed_list";
constexpr auto FashionShownKey = "FashionContestShownToday";
constexpr auto BoutiqueShownKey = "BoutiqueContestShownToday";
/// The end of voting, as far as the remaining-time text is concerned.
constexpr int VotingSeconds = 172'800;

// May be null, so callers test the result and then do without: reads give an empty or zero value,
// writes do nothing.
Ptr<Vessa::IO::Preferences> Prefs()
{
    return Vessa::IO::Preferences::Instance();
}

// Keeps the first of equal ids and their order: 3, 5, 3 gives 3, 5. Anything but a list gives an
// empty vector.
std::vector<int> IntsOf(const Json& list)
{
    std::vector<int> ints;
    if (!list.IsList())
        return ints;
    for (const Json& value : list.Items()) {
        const int id = value.IsNumber() ? value.AsInt() : ContestSystemWebService::IntOf(value);
        if (std::ranges::find(ints, id) == ints.end())
            ints.push_back(id);
    }
    return ints;
}

// Replaces the whole stored list and saves at once, so the caller passes the full list and not
// just what was added.
void StoreInts(const char* key, const std::vector<int>& ints)
{
    const auto prefs = Prefs();
    if (!prefs)
        return;
    prefs->SetArrayList(key, Json::ListOf(ints));
    prefs->Save();
}

/// "{0}d{1}h{2}m", or "{0}h{1}m{2}s" under a day.
std::string RemainingText(TimeSpan left)
{
    // 90,061 seconds give "1d1h1m", with the last second dropped; 3,725 seconds give "1h2m5s".
    if (left.TotalDays() >= 1)
        return fmt::format("{}d{}h{}m", left.Days(), left.Hours(), left.Minutes());
    return fmt::format("{}h{}m{}s", left.Hours(), left.Minutes(), left.Seconds());
}

/// The wins counter of each contest kind; a kind not named here counts as an outfit contest.
const char* WinsKey(const DB::Contest& contest)
{
    // The first test that holds decides, so the order matters for a contest that answers to more
    // than one kind. Reading and adding both go through here and so meet on the same counter.
    if (contest.IsBoutiqueContest())
        return "BoutiqueChallengesWins";
    if (contest.IsMakeupContest())
        return "MakeupChallengesWins";
    if (contest.IsDailyContest())
        return "DailyChallengesWins";
    if (contest.IsClientContest())
        return "ClientChallengesWins";
    if (contest.IsMultiplexContest())
        return "MultiplexChallengesWins";
    return "FashionChallengesWins";
}

}

ContestService::ContestService(Ptr<::UserDataService> userDataService) : _userDataService(std::move(userDataService)) {}

Ptr<::UserDataService> ContestService::Data() const
{
    // A service made without a data service looks the game's own up at each call, so it follows a
    // change of that instance.
    return _userDataService ? _userDataService : ::UserDataService::Instance();
}

// Clock and brand

int64_t ContestService::ServerTime()
{
    // Before the first successful update there is no server stamp to count from. Afterwards the
    // time is the stamp plus the game time run since: a stamp of 1,000,000 taken at game time 50
    // reads 1,000,030 at game time 80.
    if (!_inited) {
        StartTimer();
        return static_cast<int64_t>(SocialServerTime.ToUnixSeconds());
    }
    return _serverTimeStamp + static_cast<int64_t>(Vessa::GameTime::CurrentGameTime() - _lastRunTime);
}

void ContestService::StartTimer()
{
    // Belongs directly after a new _serverTimeStamp: with an older start, the time that had
    // already passed before the stamp would be added on top of it.
    _lastRunTime = Vessa::GameTime::CurrentGameTime();
}

bool ContestService::IsVessa()
{
    return Vessa::ApplicationDetails::CurrentSkin == ApplicationSkin::E0_VessaQoxa;
}

bool ContestService::IsWeltmar()
{
    return Vessa::ApplicationDetails::CurrentSkin == ApplicationSkin::E1_Weltmar;
}

std::string ContestService::GetBrand()
{
    // Asks IsVessa alone, so any other skin counts as "weltmar". The value both selects the
    // definitions in the database and goes out with the requests.
    return IsVessa() ? "vessa" : "weltmar";
}

// Definitions and entries

const OrderedMap<int, Ptr<DB::Contest>>& ContestService::ContestDictionary()
{
    // GetContest already holds this lock when it calls in here. The returned reference outlives
    // the lock taken here, so GetVoteList, GetAllList and GetCheatAllContestList hold ListLock
    // themselves while they go through the map.
    const std::lock_guard lock(ListLock);
    if (!_contestDictionary) {
        OrderedMap<int, Ptr<DB::Contest>> contests;
        // The brand is bound, never spliced into the text.
        for (const auto& contest : Data()->Table<DB::Contest>().Where(&DB::Contest::Brand, GetBrand()).ToList())
            contests.insert_or_assign(contest->ContestId, contest);
        _contestDictionary = std::move(contests);
        // A start behind the end marks a window that covers nothing yet, so that AddRunsAbout does
        // not return early on the fresh map.
        _runsFrom = 0;
        _runsTo = -1;
    }
    // Done at each call and not just at loading, since the window has to move along with the time
    // in a long session; while the window still suffices, this returns at once.
    AddRunsAbout(*_contestDictionary, ServerTime());
    return *_contestDictionary;
}

// Holds the rows of all brands, unlike ContestDictionary. It takes no lock of its own: it is
// reached from AddRunsAbout and GetContest, where ListLock is held.
const std::vector<DatedRow>& ContestService::Calendar()
{
    if (!_calendar) {
        std::vector<DatedRow> rows;
        for (const auto& contest : Data()->Table<DB::Contest>().ToList())
            rows.push_back(contest->Dated());
        _calendar = std::move(rows);
    }
    return *_calendar;
}

void ContestService::AddRunsAbout(OrderedMap<int, Ptr<DB::Contest>>& contests, int64_t now)
{
    // The window is loaded wider than it is required to be, so that the calendar is not gone
    // through at each call. Loaded on day 100 it covers days 86 to 142, and it is enough from day
    // 93 to day 128; a clock outside those days loads again.
    constexpr int64_t Day = 86'400;
    // Runs come in only: a run that a list holds stays, with what the game learnt of it.
    if (_runsFrom <= _runsTo && now - 7 * Day >= _runsFrom && now + 14 * Day <= _runsTo)
        return;
    const int64_t from = now - 14 * Day, to = now + 42 * Day;
    for (const DatedRun& run : RunsMeeting(Calendar(), from, to)) {
        if (contests.contains(run.Id))
            continue;
        // The calendar also holds rows of the other brand. Those are not in the map, so their runs
        // are passed over here.
        if (const auto row = contests.ValueOr(run.RowId))
            contests.insert_or_assign(run.Id, DB::Contest::RunOf(*row, run));
    }
    // Windows that touch are merged: 86 to 142 and 115 to 171 become 86 to 171. After a jump to
    // day 300 the new window, 286 to 342, replaces the old one, since a merged one would claim
    // that the days between had been loaded. The runs of the old window stay in the map.
    const bool joins = _runsFrom <= _runsTo && from <= _runsTo && to >= _runsFrom;
    _runsFrom = joins ? std::min(_runsFrom, from) : from;
    _runsTo = joins ? std::max(_runsTo, to) : to;
}

// Read from the table once. Later changes to the table have to be made in this map as well, as
// UpdateRecordData and RemoveUserContest do, or the two drift apart until the next start.
const OrderedMap<int, Ptr<DB::UserContest>>& ContestService::UserContestDictionary()
{
    const std::lock_guard lock(ListLock);
    if (!_userContestDictionary) {
        OrderedMap<int, Ptr<DB::UserContest>> entries;
        for (const auto& entry : Data()->Table<DB::UserContest>().ToList())
            entries.insert_or_assign(entry->ContestId, entry);
        _userContestDictionary = std::move(entries);
    }
    return *_userContestDictionary;
}

// Null when the id belongs to no definition of this brand. It can add a run to the map, so the
// loops that go through the map itself do not call it.
Ptr<DB::Contest> ContestService::GetContest(int contestId)
{
    const std::lock_guard lock(ListLock);
    if (auto contest = ContestDictionary().ValueOr(contestId))
        return contest;
    // A run further off, as that of an entry or a result of long ago.
    const auto run = RunWithId(Calendar(), contestId);
    // The optional is filled by now, because ContestDictionary was called just above.
    const auto row = run ? _contestDictionary->ValueOr(run->RowId) : nullptr;
    if (!row)
        return nullptr;
    auto contest = DB::Contest::RunOf(*row, *run);
    // Kept in the map, so that the next call returns the same object, along with flags set on it
    // such as IsBlackListed.
    _contestDictionary->insert_or_assign(run->Id, contest);
    return contest;
}

Ptr<DB::UserContest> ContestService::GetUserContest(int contestId)
{
    const std::lock_guard lock(ListLock);
    return UserContestDictionary().ValueOr(contestId);
}

bool ContestService::HasJoinContest(int contestId)
{
    return GetUserContest(contestId) != nullptr;
}

// The server's id for the player's entry, and not the contest's own id; 0 when the player has no
// entry.
int ContestService::RecordIdOf(int contestId)
{
    const auto entry = GetUserContest(contestId);
    return entry ? entry->ServerRecordId.Get() : 0;
}

void ContestService::RemoveUserContest(int contestId)
{
    // This pointer keeps the entry alive after it leaves the map, since the deletion from the
    // database still needs it. The call has also loaded the map that is erased from below.
    const auto entry = GetUserContest(contestId);
    if (!entry)
        return;
    {
        const std::lock_guard lock(ListLock);
        _userContestDictionary->erase(contestId);
    }
    Data()->Connection()->Delete(*entry);
    auto& finished = LoadedIdList(_finishedContestIdList, FinishedListKey);
    if (std::erase(finished, contestId) > 0)
        SaveFinishedContestIdList();
}

bool ContestService::CanJoinContest() const
{
    // Without player data the answer is no.
    const auto player = Data()->UserData();
    return player && player->UserLevel >= ::UserDataService::ContestUnlockLevel;
}

const std::vector<Ptr<DB::GlobalGroup>>& ContestService::GlobalGroupTypeList()
{
    // Over the game's own data service, also for an instance over another player's downloaded save.
    if (!_globalGroupList) {
        const auto game = ::UserDataService::Instance();
        _globalGroupList = (game ? game : Data())->Table<DB::GlobalGroup>().ToList();
    }
    return *_globalGroupList;
}

// Server synchronisation

Json ContestService::Arguments(const Ptr<DB::Contest>& contest) const
{
    // "is_beta" starts at 0, and the voting requests set it anew for their own purpose.
    // "contest_id" is left out altogether for a request about no single contest, as in InitUpdate.
    Json arguments = Json::Table(
        {{"platform", EnumName(Vessa::BuildPlatform::GetCurrentPlatform())}, {"brand", GetBrand()}, {"is_beta", 0}});
    if (contest)
        arguments.Set("contest_id", contest->ContestId);
    return arguments;
}

// The callback is called without a test, so it must be set. It gets (false, -1) when no reply
// could be had, and otherwise the reply's success with 0, so the second value tells a refusal from
// a failed connection.
void ContestService::InitUpdate(Result callback)
{
    if (!ContestNetwork::IsUsable())
        return callback(false, -1);
    // The newest stamp among the entries: with 10, 40 and 25 the request carries 40, and without
    // entries 0.
    int latest = 0;
    for (const auto& entry : UserContestDictionary().Values())
        latest = std::max(latest, entry->UserLastUpdate.Get());
    Json arguments = Arguments(nullptr);
    // The voting requests send the key in this same spelling; changed here alone, the requests
    // would name the device in two ways.
    arguments.Set("device_unqiue_id", Vessa::SystemInfo::DeviceUniqueIdentifier());
    arguments.Set("finishedContestlastUpdate", FinishedContestLatestUpdate());
    arguments.Set("userRecordLatestUpdate", latest);
    const auto request = ContestSystemWebService().ActionUpdateContest(
        arguments,
        ContestNetwork::NextPass(Keep(this, [this, callback](const Json& reply) { ApplyUpdate(reply, callback); })));
    // Set before Commit, so that a request that fails early already finds its handler.
    request->ErrorHandler =
        ContestNetwork::Failed("Contest InitUpdate exception: ", [callback] { callback(false, -1); });
    request->Commit(Vessa::Net::Datamodel::RequestPriority::High);
}

void ContestService::ApplyUpdate(const Json& reply, const Result& callback)
{
    // The frame of the update waits for the disk once for each file, not once for each list and counter.
    // The lists are locked before the database: a reader on another thread loads them from the database while it
    // holds their lock, and would wait for ever on a transaction that waits for that lock in turn.
    {
        const std::lock_guard lock(ListLock);
        const auto connection = Data()->Connection();
        // Through a take-back: in a bare transaction, a commit that failed left the entries in memory as the reply
        // had them, so that the reply repeated found nothing changed and the save never took it.
        Vessa::IO::Preferences::Together([&] {
            if (connection)
                Data()->Atomically([&] { Apply(reply); });
            else
                Apply(reply);
        });
    }
    // Called after the lock and the transaction have ended, so the callback may use the service
    // freely and does not hold up other threads.
    callback(ContestSystemWebService::IsSuccess(reply), 0);
}

// Takes each part of the reply only if it is there and has the right form, and leaves the stored
// state as it is for a part that is missing. Data in a refused reply is taken too; only _inited
// depends on success.
void ContestService::Apply(const Json& reply)
{
    const bool success = ContestSystemWebService::IsSuccess(reply);
    if (const Json* stamp = reply.Find("server_timestamp")) {
        // Stamp and timer change together, since ServerTime adds the one to the time run since the
        // other.
        _serverTimeStamp = ContestSystemWebService::Int64Of(*stamp);
        StartTimer();
    }
    if (const Json& data = reply["contest_data"]; data.IsTable()) {
        if (const Json* latest = data.Find("latest_update"))
            SetFinishedContestLatestUpdate(ContestSystemWebService::IntOf(*latest));
        if (const Json& finished = data["finished_list"]; finished.IsList() && finished.Count() > 0) {
            bool grew = false;
            {
                const std::lock_guard lock(ListLock);
                auto& ids = LoadedIdList(_finishedContestIdList, FinishedListKey);
                // Adds to the stored ids and removes none: 4, 7 stored and 7, 0, 9 sent give 4, 7,
                // 9. An id that reads as 0 is dropped.
                for (const Json& value : finished.Items())
                    if (const int id = ContestSystemWebService::IntOf(value);
                        id != 0 && std::ranges::find(ids, id) == ids.end()) {
                        ids.push_back(id);
                        grew = true;
                    }
            }
            // The finished lists are built again after every list the server sends, since the entries and the
            // blacklist that they also go by may have changed with it; the stored list is written when it grew.
            if (grew)
                SaveFinishedContestIdList();
            DropFinishedCaches();
        }
    }
    {
        const std::lock_guard lock(ListLock);
        // A list sent replaces the former one whole. A "voting_list" that is no list clears it,
        // and GetVoteList then works out the open votes from the definitions; a reply without the
        // key keeps the former list.
        if (const Json& voting = reply["voting_contest_data"]; voting.IsTable() && voting.Contains("voting_list"))
            _votingContestData = voting["voting_list"].IsList() ? voting["voting_list"] : Json();
        if (const Json& blacklist = reply["blacklist_contest_data"]; blacklist.IsList())
            _blackListContestData = blacklist;
    }
    if (const Json& records = reply["record_data"]; records.IsList() && records.Count() > 0) {
        if (Data()->Connection())
            for (const Json& record : records.Items())
                UpdateRecordData(record);
        else
            Log::Error("_userDataService.Connection is null on Contestserver InitUpdate, cant UpdateRecordData");
    }
    // A refused reply keeps the clock of the last one that succeeded running.
    if (success)
        _inited = true;
}

// Merges one record of the server into the player's entry, making the entry if there is none. Keys
// that the record lacks leave their columns alone, and a record without a contest id is ignored.
void ContestService::UpdateRecordData(const Json& record)
{
    const int contestId = ContestSystemWebService::IntOf(record["contest_id"]);
    if (contestId == 0)
        return;
    auto entry = GetUserContest(contestId);
    const bool isNew = !entry;
    if (isNew) {
        entry = New<DB::UserContest>();
        entry->ContestId = contestId;
    }
    // Gathered with |=, which still calls SetIfChanged when an earlier column has changed; a
    // short-circuiting "or" would skip the remaining columns.
    bool changed = false;
    const auto integer = [&](const char* key, DistinctProperty<int>& column) {
        if (const Json* value = record.Find(key))
            changed |= column.SetIfChanged(ContestSystemWebService::IntOf(*value));
    };
    // A value that is not text, such as null, is stored as an empty string and not as its written
    // form.
    const auto text = [&](const char* key, DistinctProperty<std::string>& column) {
        if (const Json* value = record.Find(key))
            changed |= column.SetIfChanged(value->IsText() ? value->ToString() : std::string());
    };
    integer("submitted_count", entry->SubmittedCount);
    text("submitted_path", entry->SubmittedPath);
    // A collect that the server marked but whose payout never reached the save (a kill, a full disk) is still owed:
    // the server's mark does not close it, and the server answers a repeated collect of the entry. The mark of a
    // collect is read from the settings only when the server's value would change the stored one, since a reply
    // repeats most entries as they are.
    if (const Json* value = record.Find("rewarded")) {
        const int rewarded = ContestSystemWebService::IntOf(*value);
        // With 0 stored, 1 sent and a collect under way, the 0 stays, and
        // GetUncollectedContestList goes on offering the contest. A new entry takes the server's
        // value, as does one whose stored value is no longer 0.
        if (rewarded != entry->Rewarded.Get() && (isNew || entry->Rewarded != 0 || !IsCollecting(contestId)))
            changed |= entry->Rewarded.SetIfChanged(rewarded);
    }
    integer("server_record_id", entry->ServerRecordId);
    integer("user_last_update", entry->UserLastUpdate);
    text("meta", entry->Meta);
    // An entry that the reply repeats as it is stored costs no write. Through the row, so that a transaction that
    // fails takes the values in memory back too.
    if (!isNew) {
        if (changed)
            entry->Save();
        return;
    }
    // The table comes first: if the insertion throws, the map does not hold an entry that the
    // database lacks.
    Data()->Connection()->Insert(*entry);
    const std::lock_guard lock(ListLock);
    // Called for its loading alone, so that the optional may be dereferenced on the next line.
    UserContestDictionary();
    _userContestDictionary->try_emplace(contestId, entry);
}

// Stored lists and counters

int ContestService::FinishedContestLatestUpdate()
{
    // A negative value means that the preferences have not been read yet.
    if (_finishedContestLatestUpdate < 0)
        _finishedContestLatestUpdate = Prefs() ? Prefs()->GetInt(FinishedLastUpdateKey, 0) : 0;
    return _finishedContestLatestUpdate;
}

void ContestService::SetFinishedContestLatestUpdate(int value)
{
    // Compares through the getter, so that a value not yet read is loaded first, and an unchanged
    // one costs no write.
    if (FinishedContestLatestUpdate() == value)
        return;
    _finishedContestLatestUpdate = value;
    if (const auto prefs = Prefs()) {
        prefs->SetInt(FinishedLastUpdateKey, value);
        prefs->Save();
    }
}

// Returns the held list itself, so a change made through the reference stays in memory until the
// matching Save method writes it. The optional tells "not read yet" from "read and empty", so an
// empty list is not read again each time.
std::vector<int>& ContestService::LoadedIdList(std::optional<std::vector<int>>& list, const char* key)
{
    const std::lock_guard lock(ListLock);
    if (!list)
        list = Prefs() ? IntsOf(Prefs()->GetArrayList(key)) : std::vector<int>{};
    return *list;
}

std::vector<int> ContestService::FinishedContestIdList()
{
    const std::lock_guard lock(ListLock);
    // The copy is made before the lock is released, so callers can search it while another thread
    // adds ids.
    return LoadedIdList(_finishedContestIdList, FinishedListKey);
}

void ContestService::SaveFinishedContestIdList()
{
    StoreInts(FinishedListKey, FinishedContestIdList());
}

// Adds to memory only and writes nothing to the database; an entry already held for the contest is
// kept.
void ContestService::AddUserContest(const Ptr<DB::UserContest>& entry)
{
    UserContestDictionary();
    const std::lock_guard lock(ListLock);
    if (!_userContestDictionary->contains(entry->ContestId))
        _userContestDictionary->insert_or_assign(entry->ContestId, entry);
}

// Adds in memory without saving. The id still reaches the preferences with the next
// SaveFinishedContestIdList, which writes the whole list.
void ContestService::AddFakeinishedContest(int contestId)
{
    const std::lock_guard lock(ListLock);
    auto& ids = LoadedIdList(_finishedContestIdList, FinishedListKey);
    if (std::ranges::find(ids, contestId) == ids.end())
        ids.push_back(contestId);
}

std::vector<int> ContestService::ContestSelectedIdList()
{
    return LoadedIdList(_contestSelectedIdList, SelectedListKey);
}

std::vector<int> ContestService::ContestShowedIdList()
{
    return LoadedIdList(_contestShowedIdList, ShowedListKey);
}

// Leaves the writing to SaveContestSelectedIdList, so that several ids added in a row cost one
// write.
void ContestService::AddContestSelectedId(int contestId)
{
    auto& ids = LoadedIdList(_contestSelectedIdList, SelectedListKey);
    if (std::ranges::find(ids, contestId) == ids.end())
        ids.push_back(contestId);
}

void ContestService::AddContestShowedId(int contestId)
{
    auto& ids = LoadedIdList(_contestShowedIdList, ShowedListKey);
    if (std::ranges::find(ids, contestId) == ids.end())
        ids.push_back(contestId);
}

void ContestService::SaveContestSelectedIdList()
{
    StoreInts(SelectedListKey, ContestSelectedIdList());
}

void ContestService::SaveContestShowedIdList()
{
    StoreInts(ShowedListKey, ContestShowedIdList());
}

void ContestService::AddDownloadedContestId(int contestId)
{
    const std::lock_guard lock(ListLock);
    // Unlike the other id lists this one keeps duplicates, and it is not stored.
    _downloadedContestId.push_back(contestId);
}

std::vector<int> ContestService::DownloadedContestId()
{
    const std::lock_guard lock(ListLock);
    return _downloadedContestId;
}

int ContestService::ChallengesWins(const DB::Contest& contest) const
{
    return Prefs() ? Prefs()->GetInt(WinsKey(contest), 0) : 0;
}

// Reads the counter, adds one and writes it back: 4 becomes 5, and a counter not yet stored
// becomes 1.
void ContestService::AddChallengesWin(const DB::Contest& contest)
{
    if (const auto prefs = Prefs()) {
        prefs->SetInt(WinsKey(contest), ChallengesWins(contest) + 1);
        prefs->Save();
    }
}

// The stored flag carries no date, so it stays true over midnight until
// SetFashionContestShownToday is called with false.
bool ContestService::FashionContestShownToday()
{
    return Prefs() && Prefs()->GetBool(FashionShownKey);
}

void ContestService::SetFashionContestShownToday(bool shown)
{
    if (const auto prefs = Prefs()) {
        prefs->SetBool(FashionShownKey, shown);
        prefs->Save();
    }
}

bool ContestService::BoutiqueContestShownToday()
{
    return Prefs() && Prefs()->GetBool(BoutiqueShownKey);
}

void ContestService::SetBoutiqueContestShownToday(bool shown)
{
    if (const auto prefs = Prefs()) {
        prefs->SetBool(BoutiqueShownKey, shown);
        prefs->Save();
    }
}

// Both go together, because the joined list is picked out of the full one and would otherwise be
// built from, or kept beside, an outdated one.
void ContestService::DropFinishedCaches()
{
    const std::lock_guard lock(ListLock);
    _allFinishContestList.reset();
    _joinedFinishContest.reset();
}

// Lists

ContestService::Contests ContestService::GetAllList()
{
    const std::lock_guard lock(ListLock);
    Contests all;
    for (const auto& contest : ContestDictionary().Values())
        if (!contest->IsBlackListed)
            all.push_back(contest);
    return all;
}

// Contests entered now, with both time limits exclusive. UnlockLevel is only sorted by and not
// tested, so contests still locked to the player are in the list, and callers that want them out
// test it themselves. At level 10 an offset of 5 asks for a MaxLevel of at least 15.
ContestService::Contests ContestService::GetEnterList(int levelOffset)
{
    try {
        const int level = Data()->UserData()->UserLevel + levelOffset;
        const int64_t now = ServerTime();
        Contests open;
        for (const auto& contest : GetAllList())
            if (contest->StartTimestamp < now && now < contest->EndTimestamp && contest->MaxLevel >= level)
                open.push_back(contest);
        // By unlock level, then by the earlier end: (5, 300), (1, 400), (5, 200) come out as (1,
        // 400), (5, 200), (5, 300).
        std::ranges::stable_sort(open, [](const auto& a, const auto& b) {
            return std::pair(a->UnlockLevel, a->EndTimestamp) < std::pair(b->UnlockLevel, b->EndTimestamp);
        });
        return open;
    } catch (const std::exception& error) {
        Log::Exception(error);
        return {};
    }
}

int ContestService::GetCanEnterCount()
{
    const auto game = GameController::Instance();
    const auto bundles = game ? game->QoxaBundleUpdateService : nullptr;
    const int level = Data()->UserData()->UserLevel;
    int count = 0;
    // Without a bundle service the test for the downloaded background is waived and does not bring
    // the count to zero.
    for (const auto& contest : GetEnterList(0))
        if ((!bundles || bundles->IsContestBgDownloaded(contest)) && contest->UnlockLevel <= level &&
            !HasJoinContest(contest->ContestId))
            ++count;
    return count;
}

Ptr<DB::Contest> ContestService::NewestEnterableContest()
{
    // The choice holds until the contest has been viewed, so repeated calls give the same contest
    // without sorting again.
    if (_newestEnterableContest && !_newestEnterableContest->IsViewed())
        return _newestEnterableContest;
    const int level = Data()->UserData()->UserLevel;
    Contests candidates;
    for (const auto& contest : GetEnterList(0))
        if (!contest->IsViewed() && contest->UnlockLevel <= level)
            candidates.push_back(contest);
    std::ranges::stable_sort(candidates, {}, [](const auto& contest) { return contest->StartTimestamp; });
    // Sorting by start and then moving the unjoined forward, both stable, puts the earliest start
    // among the unjoined first. A joined contest from 100 and unjoined ones from 300 and 200 give
    // 200, 300, 100. A joined contest is chosen only if no other is left.
    std::ranges::stable_partition(candidates,
                                  [this](const auto& contest) { return !HasJoinContest(contest->ContestId); });
    _newestEnterableContest = candidates.empty() ? nullptr : candidates.front();
    return _newestEnterableContest;
}

ContestService::Contests ContestService::GetAllFurtureContestsList()
{
    const DateTime now = Clock::Now();
    Contests future;
    // Only the end is tested, so contests already open count along with those yet to start.
    for (const auto& contest : GetAllList())
        if (contest->EndTime > now)
            future.push_back(contest);
    return future;
}

ContestService::Contests ContestService::AllFinishContestList()
{
    const std::lock_guard lock(ListLock);
    // Built once and kept until DropFinishedCaches; callers get a copy. The contest that ended
    // last comes first.
    if (!_allFinishContestList) {
        Contests finished;
        for (const int id : FinishedContestIdList())
            if (const auto contest = GetContest(id); contest && contest->Brand == GetBrand() && !contest->IsBlackListed)
                finished.push_back(contest);
        std::ranges::stable_sort(finished, std::greater{}, [](const auto& contest) { return contest->EndTimestamp; });
        _allFinishContestList = std::move(finished);
    }
    return *_allFinishContestList;
}

ContestService::Contests ContestService::JoinedFinishContest()
{
    const std::lock_guard lock(ListLock);
    if (!_joinedFinishContest) {
        Contests joined;
        // Keeps the order of the full list, so here too the latest end comes first.
        for (const auto& contest : AllFinishContestList())
            if (HasJoinContest(contest->ContestId))
                joined.push_back(contest);
        _joinedFinishContest = std::move(joined);
    }
    return *_joinedFinishContest;
}

// Entries not yet rewarded whose contest is on the finished list. It is built anew at each call,
// so a change of Rewarded shows at once without dropping a cache.
ContestService::Contests ContestService::GetUncollectedContestList()
{
    const auto finished = FinishedContestIdList();
    Contests uncollected;
    for (const auto& entry : UserContestDictionary().Values()) {
        if (entry->Rewarded != 0 || std::ranges::find(finished, entry->ContestId) == finished.end())
            continue;
        if (const auto contest = GetContest(entry->ContestId); contest && !contest->IsBlackListed)
            uncollected.push_back(contest);
    }
    return uncollected;
}

std::string ContestService::GetContestEnterRemainingTime(const Ptr<DB::Contest>& contest)
{
    if (!contest)
        return "N/A";
    const auto left = static_cast<int>(contest->EndTimestamp - ServerTime());
    // At exactly 0 seconds the text is still "0h0m0s"; "Soon" begins one second after the end.
    return left < 0 ? "Soon" : RemainingText(TimeSpan::FromSeconds(left));
}

std::string ContestService::GetContestVoteRemainingTime(const Ptr<DB::Contest>& contest)
{
    if (!contest)
        return "N/A";
    // Entry closes first and voting runs on from there: a contest that ended 3,600 seconds ago has
    // 169,200 left, shown as "1d23h0m".
    const auto left = static_cast<int>(contest->EndTimestamp - ServerTime() + VotingSeconds);
    return left < 1 ? "Soon" : RemainingText(TimeSpan::FromSeconds(left));
}

// Negative once the end has passed. A null contest gives 0, the same as one that ends this second.
int ContestService::GetContestEnterRemainingTimeSecs(const Ptr<DB::Contest>& contest)
{
    return contest ? static_cast<int>(contest->EndTimestamp - ServerTime()) : 0;
}

int ContestService::GetContestVotingHours(const DB::Contest& contest)
{
    return contest.IsDailyContest() ? 24 : 48;
}

std::string ContestService::GetContestEnterRemainingTime(const DB::Contest& contest)
{
    const auto game = GameController::Instance();
    // Takes the clock of the game's own contest service, whichever instance is asked, and the
    // device's UTC clock while there is none.
    const int64_t now = game && game->ContestService ? game->ContestService->ServerTime()
                                                     : static_cast<int64_t>(Clock::UtcNow().ToUnixSeconds());
    const auto left = static_cast<int>(contest.EndTimestamp - now);
    return left < 0 ? "Soon" : RemainingText(TimeSpan::FromSeconds(left));
}

TimeSpan ContestService::MaxDressupObjCountdownTime() const
{
    // Thirty days are the least: a stored 10 days counts as 30, and 45 stays 45.
    return std::max(_maxDressupObjCountdownTime, TimeSpan::FromDays(30));
}

// The submission is stamped in UTC, so the time since it is measured in UTC too.
TimeSpan ContestService::DressupObjectTimeRemaining(const Ptr<DB::UserUnlockItem>& unlock) const
{
    if (!unlock)
        return {};
    const TimeSpan elapsed = Clock::UtcNow() - unlock->LastSubmitedGameTime.Get();
    const TimeSpan countdown = MaxDressupObjCountdownTime();
    // Submitted 12 days ago with a countdown of 30 leaves 18 days; once the countdown has run out
    // the answer is zero and not a negative span.
    return elapsed.TotalDays() < countdown.TotalDays() ? countdown - elapsed : TimeSpan{};
}

// Deletes the pictures of contests that ended more than 14 days ago.
void ContestService::RemoveUnusedContestImages()
{
    const DateTime now = Clock::UtcNow();
    // Holds the work to the 15th and the 30th of a month in UTC, since it looks at the disk for
    // each old contest.
    if (now.Day() % 15 != 0)
        return;
    // Every definition, a blacklisted one too: its pictures are as old.
    for (const auto& contest : GetCheatAllContestList()) {
        if (now - contest->EndTime <= TimeSpan::FromDays(14))
            continue;
        const auto folder = Vessa::IO::StoragePath::Instance();
        if (!folder)
            return;
        const auto inside = [&](const std::string& path) { return Path::Join(folder->StreamingAssetsPath(), path); };
        const auto remove = [&](const std::string& path) {
            // The overload with an error code does not throw, so one file that is missing or
            // locked does not keep the others from being removed.
            std::error_code ignored;
            std::filesystem::remove(inside(path), ignored);
        };
        // The fashion picture stands for the whole set: when it is gone, the other three are not
        // looked for, and a repeated run costs one look at the disk per contest.
        if (std::filesystem::exists(inside(contest->FashionPath()))) {
            for (const auto& path : {contest->FashionPath(), contest->MoodboardPath(), contest->MoodboardIconPath(),
                                     contest->TipImagePath()})
                remove(path);
        }
    }
}

// Developer operations

void ContestService::CheatResetKey()
{
    const auto player = Data()->UserData();
    player->UserKey = player->UserMaxKey.Get();
    player->Save();
}

// Returns a copy, blacklisted contests included, so callers can go through it without holding the
// lock.
ContestService::Contests ContestService::GetCheatAllContestList()
{
    const std::lock_guard lock(ListLock);
    return ContestDictionary().Values();
}

ContestService::Contests ContestService::GetCheatSpecificContestList()
{
    Contests picked;
    // Ids that have no definition for this brand are left out, so the result can be shorter than
    // the list of ids.
    for (const int id : CheatContestIds)
        if (const auto contest = GetContest(id))
            picked.push_back(contest);
    return picked;
}

ContestService::Contests ContestService::GetCheatFashionContestList()
{
    Contests picked;
    for (const auto& contest : GetCheatAllContestList())
        if (contest->IsFashionContest())
            picked.push_back(contest);
    return picked;
}

ContestService::Contests ContestService::GetCheatBoutiqueContestList()
{
    Contests picked;
    for (const auto& contest : GetCheatAllContestList())
        if (contest->IsBoutiqueContest())
            picked.push_back(contest);
    return picked;
}

// The callback must be set. It gets false both for a refusal by the server and for a request that
// failed.
void ContestService::CheatResetVoting(const Ptr<DB::Contest>& contest, std::function<void(bool)> callback)
{
    Json arguments = Arguments(contest);
    arguments.Set("device_unqiue_id", Vessa::SystemInfo::DeviceUniqueIdentifier());
    const auto request = ContestSystemWebService().ActionCheatResetVotingKey(
        arguments, ContestNetwork::NextPass(
                       [callback](const Json& reply) { callback(ContestSystemWebService::IsSuccess(reply)); }));
    request->ErrorHandler = ContestNetwork::Failed("Contest reset of votes: ", [callback] { callback(false); });
    request->Commit(Vessa::Net::Datamodel::RequestPriority::High);
}

void ContestService::CheatResultTop10(const DB::Contest& contest)
{
    if (const auto prefs = Prefs())
        prefs->DeleteKey(contest.ContestTopTenKey());
}

// One pool shared by all instances, made at the first call. At most four pictures load at once and
// further ones wait in the queue. An exception that escapes a work item is logged here.
ThreadPool& ContestService::STP()
{
    static ThreadPool pool({.Name = "ContestPictures",
                            .MinThreads = 1,
                            .MaxThreads = 4,
                            .IdleTimeout = std::chrono::milliseconds(10'000),
                            .Priority = ThreadPriority::Lowest,
                            .OnError = [](const std::exception_ptr& error) { Log::Exception(error); }});
    return pool;
}

}
