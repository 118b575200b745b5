#pragma once

// TODO: not built yet

#include "data/Rows.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"
#include "runtime/Bytes.h"
#include "runtime/OrderedMap.h"
#include "runtime/Ptr.h"
#include "runtime/Routine.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"

class ICharacterEquipMethod;

namespace Korrin::Services {

class ContestService : public Object {
public:
    /// The size, in pixels, of the picture of a fashion entry.
    static constexpr Vector2 FashionSnapshotSize{640, 800};

    struct TopTenData {
        int Rank = 0;
        int Score = 0;
        std::string ImagePath;
        int RecordId = 0;
        std::string Meta;
    };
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

    static inline DateTime SocialServerTime;
    static inline bool BoutiqueContestShownToday = false;
    static inline bool FashionContestShownToday = false;

    bool IsContestServiceReady = false;
    std::vector<int> FinishedContestIdList;
    std::vector<Ptr<ResultPopupData>> ContestResultPopupDataQueue;
    std::vector<Ptr<ResultPopupData>> ContestWinneropupDataQueue;

    void InitUpdate(const std::function<void(bool)>& callback) { callback(false); }
    void UpdateContestAndTopTen(const Ptr<DB::Contest>&, const std::function<void(bool)>& callback) { callback(false); }
    bool CanJoinContest() const { return false; }
    int GetCanEnterCount() const { return 0; }
    std::vector<Ptr<DB::Contest>> GetUncollectedContestList() const { return {}; }
    Ptr<DB::UserContest> GetUserContest(int /*contestId*/) const { return nullptr; }
    std::vector<TopTenData> GetTopTenList(const Ptr<DB::Contest>&) const { return {}; }
    bool CanShowGoodGreatRewardInResult(const Ptr<DB::Contest>&, int /*index*/) const { return false; }
    Routine LoadImageAsyncEnumerator(int /*recordId*/, std::string /*path*/, std::function<void(bool, Bytes)> callback)
    {
        callback(false, {});
        co_return;
    }
    const OrderedMap<int, Ptr<DB::Contest>>& ContestDictionary() { return _contests; }

    // The lists by which the bundle layer chooses what to fetch; empty until the contest server has answered.
    virtual std::vector<Ptr<DB::Contest>> GetVoteList() { return {}; }
    virtual std::vector<Ptr<DB::Contest>> GetEnterList(int /*levelOffset*/) { return {}; }
    virtual std::vector<Ptr<DB::Contest>> GetAllFurtureContestsList() { return {}; }
    virtual std::vector<Ptr<DB::Contest>> AllFinishContestList() { return {}; }
    virtual std::vector<Ptr<DB::Contest>> JoinedFinishContest() { return {}; }
    virtual std::vector<Ptr<DB::Contest>> GetCheatAllContestList() { return {}; }
    virtual Ptr<DB::Contest> GetContest(int /*contestId*/) { return nullptr; }
    TimeSpan MaxDressupObjCountdownTime() const { return TimeSpan::FromDays(30); }
    bool HasJoinContest(int /*contestId*/) const { return false; }
    /// Sends an entry: the picture, and the outfit that the equip method describes. The answer is (success, code):
    /// -2 when the server was not reached, -1 when the keys ran short, 0 when the server refused it. No contest
    /// server is reached yet.
    virtual void SubmitSnapshot(const Ptr<DB::Contest>&, const Handle<Texture2D>&, bool /*isFashion*/,
                                const Ptr<ICharacterEquipMethod>&, std::function<void(bool, int)> callback)
    {
        callback(false, -2);
    }
    /// An entry under a made-up device, for developers.
    virtual void CheatSubmitSnapshot(const Ptr<DB::Contest>&, const Bytes& /*png*/, std::function<void(bool)> callback)
    {
        callback(false);
    }
    /// Keeps the picture of an entry in the player's album; the report tells whether it was saved.
    virtual void SaveToGallery(const Bytes& /*jpeg*/, const std::string& /*name*/, std::function<void(bool)> report)
    {
        report(false);
    }
    static int GetContestVotingHours(const DB::Contest& contest);
    /// "{0}d{1}h{2}m", or "{0}h{1}m{2}s" under a day; "Soon" once entries have closed.
    static std::string GetContestEnterRemainingTime(const DB::Contest& contest);
    /// How long the element stays barred from contests since its last entry; never below zero.
    TimeSpan DressupObjectTimeRemaining(const Ptr<DB::UserUnlockItem>& unlock) const;

    const OrderedMap<int, Ptr<DB::UserContest>>& UserContestDictionary() { return _userContests; }
    std::vector<Ptr<DB::Item>> ResolveMetaStrintoItemIdBeta(const std::string&) const { return {}; }
    int ServerTime() const { return 0; }
    static int GetScore(int, int, int) { return 0; }

    Ptr<DB::Contest> NewestEnterableContest() const { return nullptr; }
    void CheckContestFinishedAndNotRewardYet() {}
    void CheatResetKey() {}
    void UploadImage(const Handle<Texture2D>&, const std::string& /*recordId*/, bool /*isShareOutfit*/,
                     const std::function<void(bool, const std::string&)>& callback)
    {
        callback(false, {});
    }

private:
    OrderedMap<int, Ptr<DB::UserContest>> _userContests;
    OrderedMap<int, Ptr<DB::Contest>> _contests;
};

}
