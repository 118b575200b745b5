#pragma once

#include "runtime/Object.h"
#include "runtime/Property.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class UserDataService;

/// One stash of the chain, from "StylishStash.json".
class StylishStash : public Object {
public:
    static constexpr const char* JsonName = "StylishStash.json";

    int Id = 0;
    int NextId = 0;
    std::string DisplayName;
    /// Hours from its start.
    int Duration = 0;
    int GiftProductId = 0;
    int MinGem = 0;
    int MaxGem = 0;
    std::string StashEmptyImageName;
    std::string StashHalfImageName;
    std::string StashFullImageName;
    std::string EventSku;
    float Price = 0;
};

/// A key and its value, from "StylishStashConfig.json".
class StylishStashConfigJson : public Object {
public:
    static constexpr const char* JsonName = "StylishStashConfig.json";

    int StylishStashConfigId = 0;
    std::string Key;
    std::string Value;
};

struct StylishStashConfig {
    int GemEarnPerQuest = 0;
    int GemEarnPerChallenge = 0;
    int GemEarnPurchaseNewItem = 0;
    int UnlockLevel = 0;
};

/// What the stash is without a catalogue: every finished quest still fills it by these.
class StylishStashAsset : public Object {
public:
    int DefaultQuestGemEarned = 2;
    int DefaultChallengeGemEarned = 3;
    int DefaultGiftProductId = 0;
    int DefaultMinGem = 40;
    int DefaultMaxGem = 120;
    int DefaultUnlockLevel = 4;
    std::string DefaultEventSku = "stylish_stash_1_2.99";
    float DefaultPrice = 2.99f;
};

/// The gem piggy bank: finished quests and first contest entries drop gems into the running stash, which the player can
/// buy once it holds its minimum; then, or when its hours run out, the next stash of the chain starts empty. The
/// catalogue comes in two versioned files from the cloud store. Main thread only.
class StylishStashService : public Object, public Observable {
public:
    enum class StylishStashTransactionPlace { Quest, Challenge };

    /// Never empty: the run's own, made on first use; the engine's shutdown lets it go.
    static Ptr<StylishStashService> Instance();

    Property<bool> EnableStylishStash{this, "EnableStylishStash"};
    std::vector<Ptr<StylishStash>> StylishStashArr;
    std::optional<StylishStashConfig> Config;
    Ptr<StylishStash> CurrentStylishStash;
    bool IsFull = false;
    bool isPurchasing = false;
    /// Raised when the stash's gems or the running stash change.
    Signal<> Changed;

    /// Waits for the remote switches, then fetches and reads the version's files.
    void Init();
    /// Reads the version's files from the downloads folder; a file that does not parse is deleted, for the next start.
    void Load(int version);
    void CheckAndUpdateStylishStash();
    void UpdateToNextStash();
    Ptr<StylishStash> GetStylishStashById(int id) const;
    Ptr<StylishStash> GetCurrentStylishStash() const { return CurrentStylishStash; }
    std::string GetRemainingTimeString() const;
    int GetGemEarnedPerAction(StylishStashTransactionPlace place) const;
    void AddStashGem(StylishStashTransactionPlace place);
    void AddStashGem(int amount);
    void ShowStashGemAnimation(StylishStashTransactionPlace place);

    bool HasFirstReward();
    int GetFirstPurchaseGiftProductId() const;
    int GetMinGemForPurchase() const;
    int GetMaxGemForPurchase() const;
    int GetUnlockLevel() const;
    std::string GetSku() const;
    float GetPrice() const;
    int StashGem() const;

    const std::vector<int>& StylishStashBoughtIdList();
    void PurchaseStylishStashGem(std::function<void(bool)> afterPurchaseComplete);

    /// What a purchase of the running stash brought.
    struct Delivery {
        int Gems = 0;
        /// It held its most.
        bool Full = false;
        /// The stash's first purchase, which brings its gift too.
        bool First = false;
        int GiftProductId = 0;
    };
    /// Books a paid purchase of the running stash: its gems and, the first time, its gift; then the stash is emptied
    /// and the chain moves on. The store calls it in the purchase's own commit, also for a purchase that reaches a
    /// later launch, when nobody waits for it.
    Delivery DeliverPurchase(UserDataService& player);

private:
    Ptr<StylishStashAsset> Defaults() const;
    void OnFilesThere(int version);
    void RecordPurchase();
    void Buy(const std::string& sku, std::function<void(bool)> afterPurchaseComplete);
    void OnPurchased(std::function<void(bool)> afterPurchaseComplete);

    std::optional<std::vector<int>> _boughtIds;
    /// The last purchase booked, which the waiting buyer announces.
    Delivery _delivered;
};
