#pragma once

#include "runtime/time/DateTime.h"
#include "runtime/time/Stopwatch.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Korrin::Services {

/// One value of the preferences, which reads and assigns like a `T`. A missing one reads as the default `T`.
template <class T> class StoredStat {
public:
    explicit StoredStat(const char* key) : _key(key) {}
    StoredStat(const StoredStat&) = delete;

    T Get() const;
    void operator=(const T& value);

    operator T() const { return Get(); }
    void operator+=(const T& amount) { *this = Get() + amount; }
    void operator++() { *this += 1; }

private:
    const char* _key;
};

template <> int StoredStat<int>::Get() const;
template <> void StoredStat<int>::operator=(const int&);
template <> float StoredStat<float>::Get() const;
template <> void StoredStat<float>::operator=(const float&);
template <> bool StoredStat<bool>::Get() const;
template <> void StoredStat<bool>::operator=(const bool&);
template <> std::string StoredStat<std::string>::Get() const;
template <> void StoredStat<std::string>::operator=(const std::string&);
template <> std::vector<std::string> StoredStat<std::vector<std::string>>::Get() const;
template <> void StoredStat<std::vector<std::string>>::operator=(const std::vector<std::string>&);

/// A stored count that never goes below 0: a negative one is stored as 0.
class NonNegativeStat : public StoredStat<int> {
public:
    using StoredStat<int>::StoredStat;
    void operator=(int value) { StoredStat<int>::operator=(std::max(value, 0)); }
    void operator+=(int amount) { *this = Get() + amount; }
};

/// A stored value read from the preferences once and then kept for the run. A write stores it and keeps it; one made
/// with `SkipsUnchanged` leaves the preferences alone when the value is the one it reads already.
template <class T> class CachedStat {
public:
    enum Writes { StoresEvery, SkipsUnchanged };

    explicit CachedStat(const char* key, Writes writes = StoresEvery) : _stored(key), _writes(writes) {}
    CachedStat(const CachedStat&) = delete;

    T Get() const
    {
        if (!_cached)
            _cached = _stored.Get();
        return *_cached;
    }
    void operator=(const T& value)
    {
        if (_writes == SkipsUnchanged && Get() == value)
            return;
        _stored = value;
        _cached = value;
    }

    operator T() const { return Get(); }
    void operator+=(const T& amount) { *this = Get() + amount; }
    void operator++() { *this += 1; }

private:
    StoredStat<T> _stored;
    Writes _writes;
    mutable std::optional<T> _cached;
};

/// The player's lifetime statistics, which live in the preferences, and the stopwatches of this run.
class UserStatLogger {
public:
    StoredStat<float> TotalIAPUsd{"TotalIAPUsd"};
    StoredStat<int> TotalProfitCoins{"TotalProfitCoins"};
    StoredStat<int> TotalProfitGem{"TotalProfitGem"};
    StoredStat<int> TotalOrderCount{"TotalOrderCount"};
    StoredStat<int> TotalBoughtSlot{"TotalBoughtSlot"};
    StoredStat<int> TotalStaffDressup{"TotalStaffDressup"};
    StoredStat<int> TotalYoufDressup{"TotalYouDressup"};
    StoredStat<int> TotalOtherStaffDressup{"TotalOtherStaffDressup"};
    StoredStat<int> TotalOtherCharacterDressup{"TotalOtherCharacteDressup"};
    StoredStat<int> TotalMannequinfDressup{"TotalMannequinDressup"};
    StoredStat<int> TotalDressupPreview{"TotalDressupPreviewed"};
    StoredStat<int> CoinActionSequence{"CoinActionSequence"};
    StoredStat<int> GemActionSequence{"GemActionSequence"};
    StoredStat<int> CoinPurchaseSequence{"CoinPurchaseSequence"};
    StoredStat<int> GemPurchaseSequence{"GemPurchaseSequence"};
    NonNegativeStat CoinIapBalance{"CoinIapBalance"};
    NonNegativeStat GemIapBalance{"GemIapBalance"};
    StoredStat<int> TransactionSequence{"TransactionSequence"};
    StoredStat<int> TotalUserFinishedQuests{"TotalUserFinishedQuests"};
    CachedStat<int> SessionNumber{"SessionNumber"};
    StoredStat<int> TotalSessionTime{"TotalSessionTime"};
    StoredStat<int> DaysPlayed{"DaysPlayed"};
    StoredStat<int> TotalShowsViewed{"TotalShowsViewed"};
    StoredStat<int> TotalShowsEntered{"TotalShowsEntered"};
    StoredStat<int> TotalVotingSessions{"TotalVotingSessions"};
    StoredStat<int> TotalShowsVoted{"TotalShowsVoted"};
    StoredStat<int> TotalShowGreat{"TotalShowGreat"};
    StoredStat<int> TotalShowGood{"TotalShowGood"};
    StoredStat<int> TotalShowsCollected{"TotalShowsCollected"};
    StoredStat<int> TotalItemsDesigned{"TotalItemsDesigned"};
    StoredStat<int> RackTablesBought{"RackTablesBought"};
    StoredStat<int> OtherFurniBought{"OtherFurniBought"};
    StoredStat<int> TotalRackTablesCapacity{"TotalRackTablesCapacity"};
    StoredStat<int> RotateFurniTotal{"RotateFurniTotal"};
    StoredStat<int> RecoloredTotal{"RecoloredTotal"};
    StoredStat<int> PutbackTotal{"PutbackTotal"};
    StoredStat<int> FurniMoved{"FurniMoved"};
    StoredStat<int> WallpaperPainted{"WallpaperPainted"};
    StoredStat<int> TilePainted{"TilePainted"};
    StoredStat<int> TotalDiskFullPopups{"TotalDiskFullPopups"};
    StoredStat<int> CurrentBundleLevel{"CurrentBundleLevel"};
    /// "M_d_yyyy"
    StoredStat<std::string> LastPlayDate{"LastPlayDate"};
    StoredStat<bool> IsCheatMode{"IsCheatMode"};
    CachedStat<bool> DidCamZoomIn{"DidCamZoomIn", CachedStat<bool>::SkipsUnchanged};
    CachedStat<bool> DidCamZoomOut{"DidCamZoomOut", CachedStat<bool>::SkipsUnchanged};
    CachedStat<bool> DidCamRotate{"DidCamRotate", CachedStat<bool>::SkipsUnchanged};
    /// Bundle tags.
    StoredStat<std::vector<std::string>> DownloadingBundles{"CurrentDownloadingBundles"};
    StoredStat<int> RewardedAdsShown{"RewardedAdsShown"};

    /// When a rewarded video last played: `DateTime::MinValue()` before the first, or while the stored text reads as
    /// no date. Read from the preferences until a date is found, then from memory.
    DateTime RewardedAdsLastShownDateTime() const;
    /// Stores the date as text and saves the preferences at once.
    void SetRewardedAdsLastShownDateTime(DateTime shown);

    Stopwatch SessionTime;
    Stopwatch LoadingTime;
    Stopwatch DownloadingBundleTime;

    /// The order slots in use in boutiques 1 to 6.
    std::array<int, 6> SlotsBoutique{};
    int SlotsTotal() const;

    /// `TotalSessionTime` with the seconds of this session.
    int TotalSessionTimeRunTime() const;

private:
    static constexpr auto RewardedAdsLastShownKey = "RewardedAdsLastShown";
    mutable DateTime _rewardedAdsLastShown;
};

}
