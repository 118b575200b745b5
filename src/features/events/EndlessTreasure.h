#pragma once

#include "data/economy/RewardType.h"
#include "runtime/Object.h"
#include "runtime/Ptr.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The names of the treasure's settings, as the configuration file keys them.
class EndlessTreasureConfigTag {
public:
    static constexpr const char* UnlockLevel = "UnlockLevel";
};

class TaskLoader;

namespace Taliko::EndlessTreasureEvent {

class EndlessTreasure;
class EndlessTreasureService;

/// How far a player has gone along one treasure's chain: two watermarks, never lowered. Stored as JSON in the
/// preferences under "EndlessTreasure_<id>".
class UserEndlessTreasureStatus : public Object {
public:
    /// The highest content id bought; 0 for none.
    int LastUnlockedContentId = 0;
    /// The highest content id claimed; 0 for none.
    int LastClaimededContentId = 0;
};

/// One reward of a step of a treasure's chain, from "EndlessTreasureContent.json". The contents of one `Level` make
/// one step; the first by `Order` decides its price and state. Ids grow with the level inside a treasure, since the
/// watermarks of the player's status count every content up to them.
class EndlessTreasureContent : public Object {
public:
    static constexpr const char* JsonName = "EndlessTreasureContent.json";

    int EndlessTreasureContentId = 0;
    int EndlessTreasureId = 0;
    int Level = 0;
    int Order = 0;
    /// The store product of a paid step; empty for a free one.
    std::string SKU;
    int RewardTypeId = 0;
    /// The granted thing's id for item kinds and boosters; the size of the icon for currencies.
    int Value = 0;
    int Amount = 0;

    /// The treasure among the service's current ones, kept once found; null for a content of no current treasure.
    Ptr<EndlessTreasure> GetEndlessTreasure();
    void SetEndlessTreasure(const Ptr<EndlessTreasure>& treasure) { _treasure = treasure; }

    SeasonPass::RewardType RewardType() const { return static_cast<SeasonPass::RewardType>(RewardTypeId); }
    /// Products to props: kinds that have a thumbnail and files of their own.
    bool IsItemType() const { return RewardTypeId >= 5 && RewardTypeId <= 12; }
    bool IsFree() const { return SKU.empty(); }
    bool IsUnlocked();
    bool IsClaimed();
    /// The step one level below is claimed; always true at level 1, never when the treasure lacks that level.
    bool IsLastContentClaimed();
    bool CanClaim();

    /// An icon name or a picture's path; empty for kinds without one, or until a look-up finds it.
    const std::string& Thumbnail();
    /// The package and bundle files that the content needs on the device.
    const std::vector<std::string>& AssetNameList();

    /// The row setter: fills a field by its column name, and ignores other names.
    void SetInt(std::string_view name, int value);
    void SetString(std::string_view name, const std::string& value);

private:
    Ptr<UserEndlessTreasureStatus> Status();

    WeakPtr<EndlessTreasure> _treasure;
    std::string _thumbnail;
    std::optional<std::vector<std::string>> _assets;
};

/// One setting of "EndlessTreasureConfig.json".
class EndlessTreasureConfig : public Object {
public:
    static constexpr const char* JsonName = "EndlessTreasureConfig.json";

    int EndlessTreasureConfigId = 0;
    std::string Key;
    std::string Value;

    void SetInt(std::string_view name, int value);
    void SetString(std::string_view name, const std::string& value);
};

/// A timed chain of free and paid steps, from "EndlessTreasure.json". The service reads it, hands it its contents and
/// the player's status, and prepares it with `Download` before it is offered. Main thread only.
class EndlessTreasure : public Object {
public:
    static constexpr const char* JsonName = "EndlessTreasure.json";
    static constexpr const char* ImageRelativePath = "Images/2x/EndlessTreasure/";

    /// Always null in the published file: the player's state, filled in the game.
    Ptr<UserEndlessTreasureStatus> CurrentEndlessTreasureStatus;
    int EndlessTreasureId = 0;
    std::string TreasureName;
    std::string Description;
    /// Both ends are current, on the game clock, without a change of zone. For a treasure that comes back, the
    /// service moves them to the run that is on.
    DateTime StartTime;
    DateTime EndTime;
    /// The days after which the treasure comes back with a fresh chain; 0 for one that runs once.
    int RepeatDays = 0;
    /// Which run of it is on: 0 for its own dates. Not in the file.
    int64_t Occurrence = 0;

    /// Where the player's status of this run is kept: "EndlessTreasure_<id>" for the first run, as ever, and
    /// "EndlessTreasure_<id>_<run>" for the later ones, so that a run starts its chain afresh.
    std::string ProgressKey() const;

    std::string BGPath() const;
    std::string IconPath() const;
    /// The end time less the game clock's now.
    TimeSpan TimeLeft() const;

    /// The service's contents of this treasure in file order, read once; each of them points back here.
    const std::vector<Ptr<EndlessTreasureContent>>& EndlessTreasureContentList();

    /// The service that read it; the game's when it was read elsewhere.
    Ptr<EndlessTreasureService> Service() const;
    void SetService(const Ptr<EndlessTreasureService>& service) { _service = service; }

    /// One file that `Download` fetches: its base address (empty for the usual place), its name, and the offer it
    /// is for.
    struct UrlName {
        std::string URL;
        std::string Name;
        std::string msg;
    };
    /// The pictures and files of the item offers, in order: each offer's thumbnail, then its asset bundles, which
    /// for furniture, wallpaper and props come from the asset-bundle server; a floor tile needs its picture only.
    std::vector<UrlName> AssetDownloads();

    void Save();
    /// Loads or creates the status, fetches the contents' pictures and files and the background, then calls back
    /// once, whatever arrived.
    void Download(std::function<void(const Ptr<EndlessTreasure>&)> callback);

    void SetInt(std::string_view name, int value);
    void SetString(std::string_view name, const std::string& value);

private:
    WeakPtr<EndlessTreasureService> _service;
    Ptr<TaskLoader> _loader;
    std::optional<std::vector<Ptr<EndlessTreasureContent>>> _EndlessTreasureContentList;
};

}
