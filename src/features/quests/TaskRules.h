#pragma once

#include "runtime/Log.h"
#include "runtime/Ptr.h"
#include "world/FurnitureTypeIds.h"

#include <optional>
#include <string>
#include <vector>

class IAssetTag;
class UserDataService;

namespace Korrin::Models::DB {
class Contest;
class Item;
enum class TaskCode;
}

/// The rules that the quests' tasks and the season pass's tasks share, so that one task reads alike in both.
namespace TaskRules {

/// The furniture types that tasks name by number: a mannequin task that names no piece counts any mannequin.
constexpr int FloorTileType = static_cast<int>(FurnitureTypeIds::floor_tile);
constexpr int WallpaperType = static_cast<int>(FurnitureTypeIds::wallpaper);
constexpr int MannequinType = static_cast<int>(FurnitureTypeIds::mannequin);

/// Whether a task's variable lets the value through: 0 asks for nothing.
inline bool Is(int wanted, int actual)
{
    return wanted == 0 || wanted == actual;
}

/// Bags and purses, which the clothing tasks leave out and the bag tasks count.
bool IsBagCategory(int categoryId);

/// Whether a contest is of the kind that a contest task names by number: 0 any, 1 fashion, 2 boutique, 3 make-up,
/// 4 daily.
bool ContestKindMatches(int kind, const Korrin::Models::DB::Contest& contest);

/// Whether an asset has the tags that a task asks for; "0" asks for none.
bool MatchesTags(const std::string& expression, const IAssetTag& asset);

/// The variables of a task's row; 0 (and "0") asks for nothing.
struct Variables {
    int X = 0;
    int Y = 0;
    int C = 0;
    int D = 0;
    std::string S = "0";
    /// The piece of furniture, or any of the task's kind (0); below 0 none.
    int Z = 0;
};

/// How many of the worn items a dress-up task counts (by brand, category, tags or look); 0 for any other task.
int CountDressup(UserDataService& player, Korrin::Models::DB::TaskCode type, const Variables& task,
                 const std::vector<Ptr<Korrin::Models::DB::Item>>& items);

/// How to tell of a worn item or a task's product that the game data lacks: at which level, under which task id.
struct MissingRows {
    std::optional<LogKind> Level;
    int TaskId = 0;
};

/// How many items the mannequins wear that a mannequin task counts (the task's piece, or any mannequin), in the
/// player's boutique of that id, or in all of them for 0.
int CountMannequin(UserDataService& player, const Variables& task, int boutiqueId, const MissingRows& missing);

/// How many of those items a new mannequin task starts with: by the brand of the item's product, else by the item's
/// collection, else by its deal, else the item of the task's product; a task that asks for none of them (a product
/// below 1 among them) counts every item worn.
int CountMannequinAtStart(UserDataService& player, const Variables& task, int boutiqueId);

}
