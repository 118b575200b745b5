#pragma once

#include "runtime/Ptr.h"
#include "runtime/time/TimeSpan.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CharacterAIModelComponent;
template <class T> class CharacterQueue;

namespace Korrin::Services {
class QuestService;
}

/// What the rows ask of the game above them, besides the player's data (`IUserDataLookup`). The game sets them at
/// start; until then each answers as the game does with the feature off.
struct RowServices {
    using Names = std::vector<std::string>;

    /// How long a dress-up object stays locked once it has been entered in a contest; empty without contests.
    std::function<std::optional<TimeSpan>()> ContestLockTime;
    /// The state that the download record holds for a bundle, "Downloaded" once it is.
    std::function<std::string(const std::string& name)> DownloadStatus;
    /// The zips that must be fetched again before a file of the bundles may be used.
    std::function<Names(const std::string& fileName)> OutdatedBundleZips;
    /// Fetches the named assets, each from its base; the callback tells whether all came.
    std::function<void(const Names& bases, const Names& names, std::function<void(bool)> done)> LoadAssets;
    /// The folder of the furniture bundles on the server.
    std::function<std::string()> FurnitureDownloadPath;
    /// What a booster adds, and its icon.
    std::function<std::string(int boosterId)> BoosterBonusText;
    std::function<std::string(int boosterId)> BoosterIconName;
    /// An empty queue of shoppers for a piece of furniture.
    std::function<Ptr<CharacterQueue<CharacterAIModelComponent>>()> NewCharacterQueue;
    /// Whether the player has finished a quest, or taken its reward.
    std::function<bool(Korrin::Services::QuestService& questService, int questId)> IsQuestDone;

    static const RowServices& Get();
    static void Set(RowServices services);
};
