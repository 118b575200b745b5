#pragma once

#include "data/Rows.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"
#include "runtime/Bytes.h"
#include "runtime/OrderedMap.h"
#include "runtime/Property.h"
#include "runtime/Ptr.h"
#include "runtime/Routine.h"
#include "runtime/formats/Json.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/Recurrence.h"
#include "runtime/time/TimeSpan.h"

#include <mutex>
#include <optional>

class ICharacterEquipMethod;
class UserDataService;
class ThreadPool;

namespace Korrin::Services {

/// The contests of the running brand, the player's entries and the contest server's view of them: which contests
/// are open for voting, blacklisted or finished, and the server's clock. One instance serves the game; the profile
/// screen makes short-lived ones over another player's database. Everything runs on the main thread, apart from the
/// lists that the bundle layer reads: those are copies taken under the service's lock.
class ContestService : public Object, public Observable {
public:
    /// Pixel sizes of an outfit entry or share, and of a boutique entry or any other share.
    static constexpr Vector2 FashionSnapshotSize{640, 800};
    static constexpr Vector2 BoutiqueSnapshotSize{1020, 680};
    /// Picture attempts before a download gives up.
    static constexpr int ImageAttempts = 50;
    /// The most that a picture may hold: a contest's or a deal's is a few hundred kilobytes.
    static constexpr std::int64_t MostImageBytes = 16 * 1024 * 1024;
    /// How long a picture's exchanges may take, its attempts together, before it gives up, beyond the time its bytes
    /// so far would take at the least pace of a reply; the wait for a worker of the pool is not counted. Only tests
    /// set less.
    static inline std::chrono::milliseconds ImageTimeout{30'000};
    /// What a developer's local result stands in for a server record.
    static constexpr int FakeResultRecordId = -1000;

    struct TopTenData {
        int Rank = 0;
        int Score = 0;
        std::string ImagePath;
        int RecordId = 0;
        std::string Meta;

        void InitFromServer(const Json& table, int totalUser, int baseScore);
        void InitFromPref(const Json& table);
        Json GetHashtableToSave() const;
    };
    /// One result or winner popup; the boot screen fills the queues, the popups take from them.
    struct ResultPopupData {
        Ptr<DB::Contest> Contest;
        Ptr<DB::UserContest> UserContest;
        TopTenData WinnerData;
        Ptr<DB::Item> RewardItem;
        Bytes UserSubmittedImageRaw;
        Bytes WinnerImageRaw;
        int Score = 0;
        bool IsGemRewarded = false;
        bool IsCoinRewarded = false;
        bool IsItemRewarded = false;
    };
    /// A decoded outfit of an entry.
    struct DecodedMeta {
        std::vector<Ptr<DB::Item>> Items;
        int PoseId = -1;
        int ExpressionId = -1;
        std::string UserId;
    };

    using Result = std::function<void(bool success, int code)>;
    using ImageLoaded = std::function<void(int recordId, bool ok, Bytes bytes)>;
    using Contests = std::vector<Ptr<DB::Contest>>;

    /// Over the game's player data service unless another is given. Reads nothing yet.
    explicit ContestService(Ptr<::UserDataService> userDataService = {});

    // Readiness and clock

    DistinctProperty<bool> IsContestServiceReady{this, "IsContestServiceReady"};
    bool IsSnapshotBoutique = false;
    /// The social server's time at start-up; the clock until the contest server has answered.
    static inline DateTime SocialServerTime;
    /// Unix seconds.
    int64_t ServerTime();
    void StartTimer();
    static std::string GetBrand();
    /// Whether the main skin runs.
    static bool IsVessa();
    /// Whether the sibling product's skin is running.
    static bool IsWeltmar();
    static bool IsBeta() { return false; }
    bool Inited() const { return _inited; }

    // Definitions and entries

    /// The contests of the game data, with the runs of those that come back from two weeks before the server's time to
    /// six weeks after; GetContest finds any other run by its id.
    const OrderedMap<int, Ptr<DB::Contest>>& ContestDictionary();
    const OrderedMap<int, Ptr<DB::UserContest>>& UserContestDictionary();
    /// Adds the entry under its contest unless one is there already.
    void AddUserContest(const Ptr<DB::UserContest>& entry);
    virtual Ptr<DB::Contest> GetContest(int contestId);
    Ptr<DB::UserContest> GetUserContest(int contestId);
    bool HasJoinContest(int contestId);
    void RemoveUserContest(int contestId);
    bool CanJoinContest() const;
    const std::vector<Ptr<DB::GlobalGroup>>& GlobalGroupTypeList();

    // Server synchronisation

    /// Asks the server for what changed; the answer is (success, 0), or (false, -1) without a network.
    void InitUpdate(Result callback);
    /// What the update's reply changes, as its answer applies it on the main thread: one commit of the save and one of
    /// the preferences, made before the callback hears of it.
    void ApplyUpdate(const Json& reply, const Result& callback);
    void UpdateRecordData(const Json& record);

    // Stored lists and counters

    int FinishedContestLatestUpdate();
    void SetFinishedContestLatestUpdate(int value);
    /// A copy: the bundle layer reads it from its workers.
    std::vector<int> FinishedContestIdList();
    void AddFakeinishedContest(int contestId);
    std::vector<int> ContestSelectedIdList();
    std::vector<int> ContestShowedIdList();
    void AddContestSelectedId(int contestId);
    void AddContestShowedId(int contestId);
    void SaveContestSelectedIdList();
    void SaveContestShowedIdList();
    /// Appended by the bundle layer once a contest's assets are on the device.
    void AddDownloadedContestId(int contestId);
    std::vector<int> DownloadedContestId();

    int ChallengesWins(const DB::Contest& contest) const;
    void AddChallengesWin(const DB::Contest& contest);
    static bool FashionContestShownToday();
    static void SetFashionContestShownToday(bool shown);
    static bool BoutiqueContestShownToday();
    static void SetBoutiqueContestShownToday(bool shown);

    std::vector<Ptr<ResultPopupData>> ContestResultPopupDataQueue;
    std::vector<Ptr<ResultPopupData>> ContestWinneropupDataQueue;

    // Lists and time texts. The virtual ones are what a test of a caller may hold still.

    Contests GetAllList();
    virtual Contests GetEnterList(int levelOffset);
    int GetCanEnterCount();
    Ptr<DB::Contest> NewestEnterableContest();
    virtual Contests GetAllFurtureContestsList();
    virtual Contests AllFinishContestList();
    virtual Contests JoinedFinishContest();
    Contests GetUncollectedContestList();
    int GetUncollectedConestCount() { return static_cast<int>(GetUncollectedContestList().size()); }
    std::string GetContestEnterRemainingTime(const Ptr<DB::Contest>& contest);
    std::string GetContestVoteRemainingTime(const Ptr<DB::Contest>& contest);
    int GetContestEnterRemainingTimeSecs(const Ptr<DB::Contest>& contest);
    static int GetContestVotingHours(const DB::Contest& contest);
    /// "{0}d{1}h{2}m", or "{0}h{1}m{2}s" under a day, from the game controller's service; "Soon" once entries have
    /// closed.
    static std::string GetContestEnterRemainingTime(const DB::Contest& contest);
    /// How long the element stays barred from contests since its last entry; never below zero.
    TimeSpan DressupObjectTimeRemaining(const Ptr<DB::UserUnlockItem>& unlock) const;
    TimeSpan MaxDressupObjCountdownTime() const;
    static TimeSpan ZeroTime() { return {}; }
    void RemoveUnusedContestImages();

    // Entering

    std::string GetCurrentDressingMeta(const Ptr<ICharacterEquipMethod>& equipMethod);
    std::string GetCurrentDressingMeta(const std::vector<Ptr<DB::Item>>& worn, const Ptr<DB::Pose>& pose,
                                       const Ptr<DB::Expression>& expression);
    std::string BoutiqueMeta();
    /// No larger than the size; a larger picture is stretched to it.
    static Handle<Texture2D> ResizeTexture2D(const Handle<Texture2D>& texture, int toWidth, int toHeight);
    /// Sends an entry: (false, -1) when the keys run short, (false, -2) when the server was not reached, (success, 0)
    /// on its answer.
    virtual void SubmitSnapshot(const Ptr<DB::Contest>& contest, const Handle<Texture2D>& picture, bool isFashion,
                                const Ptr<ICharacterEquipMethod>& equipMethod, std::function<void(bool, int)> callback);
    /// An entry under a made-up device, for developers: (true, 0) on any answer, (false, -2) when the server was not
    /// reached.
    virtual void CheatSubmitSnapshot(const Ptr<DB::Contest>& contest, const Bytes& png,
                                     std::function<void(bool, int)> callback);
    /// Sends a picture to share; the answer is its address on the server.
    virtual void UploadImage(const Handle<Texture2D>& picture, const std::string& recordId, bool isShareOutfit,
                             const std::function<void(bool, const std::string&)>& callback);
    /// Keeps an entry picture in the player's album; the report tells whether it was saved.
    void SaveToGallery(const Ptr<DB::Contest>& contest, const Bytes& jpeg, std::function<void(bool)> report);
    /// The same for the picture of an entry just made, if there is one. The entry stands whatever becomes of its
    /// picture: one that cannot be read, or a save that fails, reports false.
    void SaveEntryPicture(const Ptr<DB::Contest>& contest, const Handle<Texture2D>& picture,
                          std::function<void(bool)> report);
    virtual void SaveToGallery(const Bytes& jpeg, const std::string& name, std::function<void(bool)> report);
    /// Keeps a picture of the boutique in the player's album; a picture that does not encode reports false.
    void SaveBoutiquePicture(const Handle<Texture2D>& picture, std::function<void(bool)> report);

    // Voting

    virtual Contests GetVoteList();
    using PairLoaded = std::function<void(int recordId1, Bytes bytes1, int recordId2, Bytes bytes2)>;
    void GetVotingList(const Ptr<DB::Contest>& contest, PairLoaded success, std::function<void(int)> failure,
                       std::function<void(bool)> finalRound, bool isCheat, bool isTop10Vote);
    /// Hand it to the dispatcher. It always calls back once: (recordId, false, {}) for a missing or refused picture.
    static Routine LoadImageAsyncEnumerator(int recordId, std::string path, ImageLoaded callback);
    void Vote(const Ptr<DB::Contest>& contest, int winner, int loser,
              std::function<void(const Json& winner, const Json& loser, bool voteFinished)> success,
              std::function<void(int)> failure, bool isCheat, bool isFirstVote);
    void SkipVote(const Ptr<DB::Contest>& contest, int winner, int loser,
                  std::function<void(int winnerId, int winnerRatio, int loserRatio, bool voteFinished)> success,
                  std::function<void(int)> failure, bool isCheat, bool isFirstVote);

    // Results

    static int GetScore(int rank, int totalUser, int baseScore);
    void UpdateContestAndTopTen(const Ptr<DB::Contest>& contest, Result callback, bool isCheat = false);
    bool IsTopTenExpired(int contestId);
    void AddTopTenCache(int contestId, bool saveNow);
    /// Makes the next top ten of every contest ask the server. A restored save's kept top tens are another
    /// device's, which may not know what this save's entries have since become.
    static void ForgetFreshTopTens();
    /// Empty when none is stored.
    std::vector<TopTenData> GetTopTenList(const Ptr<DB::Contest>& contest);
    /// Winner names by social user id, once fetched; none before. An answer that names nobody is held too, empty.
    std::optional<OrderedMap<std::string, std::string>> TopTenUserNames(int contestId) const;
    /// Raised with the contest's id when its winners' names have come, after the top ten that asked for them.
    Signal<int> TopTenNamesArrived;
    DecodedMeta ResolveMeta(const std::string& meta);
    std::vector<Ptr<DB::Item>> ResolveMetaStrintoItemIdBeta(const std::string& meta) { return ResolveMeta(meta).Items; }
    void GetUserProfileNameByUserIds(int contestId, const std::vector<std::string>& userIds);
    void GetReward(const Ptr<DB::Contest>& contest, Result callback);
    /// The server's refusal of a winner's bonus that the player collected before, on this device or on another that
    /// signed in to the same account.
    static constexpr int WinnerBonusCollectedBefore = 10;
    /// The coins for having seen the winner of a finished contest.
    static constexpr int WinnerBonus = 200;
    /// Claims the bonus of having seen the winner of a finished contest, which the server gives once to a player
    /// across the devices of an account, and pays it. The claim's id is kept in the save before it is sent, and the
    /// payout clears it in the same commit: a claim whose answer was lost is sent again under the same id, which the
    /// server answers as its own, and paid then, once. An answer, paid or refused as collected before, marks the
    /// contest seen. `success` is whether this call paid; the code is the server's refusal, 0 for a bonus that an
    /// earlier answer paid, or -1 when there was no answer.
    void GetWinnerBonus(const Ptr<DB::Contest>& contest, Result callback);
    /// Claims again each winner's bonus that this save claimed without hearing the answer; `paid` hears each that it
    /// pays, on the main thread.
    void ClaimUnansweredWinnerBonuses(std::function<void(const Ptr<DB::Contest>&)> paid = {});
    /// Whether this save claimed the contest's winner's bonus and has not heard the answer.
    bool IsWinnerBonusClaimed(int contestId);
    /// Whether the player collected the winner's bonus of the contest before, on this device or on another of the
    /// account; false when the server did not answer. The answer comes on any thread.
    void IsWinnerBonusCollected(const Ptr<DB::Contest>& contest, std::function<void(bool collected)> callback);
    void OnGetRewardSuccess(const Ptr<DB::Contest>& contest, const Ptr<DB::UserContest>& entry);
    int GetParticipantRewardBasedOnLevel(int value);
    void UnlockRewardItem(const DB::Contest& contest);
    bool CheckContestFinishedAndNotRewardYet();
    bool CanShowGoodGreatRewardInResult(const Ptr<DB::Contest>& contest, int index);
    /// A rank of 0 means that the server gave none: such an entry scores its base and earns no rank prize.
    static bool IsRanked(const DB::UserContest& entry);
    /// The score that an entry's rewards and its result go by: an unranked entry has only its base.
    static int EntryScore(const DB::UserContest& entry, const DB::Contest& contest);

    // Developer operations

    std::vector<Ptr<DB::Contest>> CheatContestList;
    std::vector<int> CheatContestIds;
    void CheatResetKey();
    virtual Contests GetCheatAllContestList();
    Contests GetCheatSpecificContestList();
    Contests GetCheatFashionContestList();
    Contests GetCheatBoutiqueContestList();
    void CheatResetVoting(const Ptr<DB::Contest>& contest, std::function<void(bool)> callback);
    void CheatResultTop10(const DB::Contest& contest);

    static ThreadPool& STP();

private:
    void Apply(const Json& reply);
    /// What an entry's reply changes, in the caller's transaction: the entry's record, and for an accepted entry its
    /// keys, the worn items' counts and, for the player's first entry of the contest, the stash's gems.
    void BookEntry(const Json& reply, bool success, bool first, const Ptr<DB::Contest>& contest,
                   const std::vector<Ptr<DB::Item>>& worn, bool isFashion);
    Json Arguments(const Ptr<DB::Contest>& contest) const;
    /// A vote's and a skip's: the flag of the session's demo pair goes as `is_beta`.
    Json VoteArguments(const Ptr<DB::Contest>& contest, int winner, int loser, bool isCheat, bool isFirstVote);
    int RecordIdOf(int contestId);
    /// Whether a collect of the entry was sent and its payout not yet saved (kept in the save).
    bool IsCollecting(int contestId);
    void SetCollecting(int contestId, bool collecting);
    void SaveFinishedContestIdList();
    void DropFinishedCaches();
    std::vector<int>& LoadedIdList(std::optional<std::vector<int>>& list, const char* key);
    Ptr<::UserDataService> Data() const;

    Ptr<::UserDataService> _userDataService;
    TimeSpan _maxDressupObjCountdownTime = TimeSpan::FromDays(30);
    /// Guards the maps and lists below, which the bundle layer reads through the list operations.
    mutable std::recursive_mutex ListLock;
    std::optional<OrderedMap<int, Ptr<DB::Contest>>> _contestDictionary;
    std::optional<OrderedMap<int, Ptr<DB::UserContest>>> _userContestDictionary;
    std::optional<std::vector<Ptr<DB::GlobalGroup>>> _globalGroupList;
    bool _inited = false;
    int64_t _serverTimeStamp = 0;
    /// The span, in the server's seconds, whose runs of the contests that come back are in the dictionary.
    int64_t _runsFrom = 0, _runsTo = -1;
    std::optional<std::vector<DatedRow>> _calendar;
    const std::vector<DatedRow>& Calendar();
    /// Adds the runs of the days about the server's time that the dictionary lacks.
    void AddRunsAbout(OrderedMap<int, Ptr<DB::Contest>>& contests, int64_t now);
    float _lastRunTime = 0;
    Json _votingContestData;
    Json _blackListContestData;
    int _finishedContestLatestUpdate = -1;
    std::optional<std::vector<int>> _finishedContestIdList;
    std::optional<std::vector<int>> _contestSelectedIdList;
    std::optional<std::vector<int>> _contestShowedIdList;
    std::vector<int> _downloadedContestId;
    std::optional<Contests> _allFinishContestList;
    std::optional<Contests> _joinedFinishContest;
    Ptr<DB::Contest> _newestEnterableContest;
    OrderedMap<int, std::vector<TopTenData>> _topTenDictionary;
    OrderedMap<int, OrderedMap<std::string, std::string>> _topTenUserIdByContestId;
};

}
