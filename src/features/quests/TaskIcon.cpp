#include "features/quests/TaskIcon.h"

#include "data/boutique/FurnitureType.h"
#include "data/catalogue/Category.h"
#include "data/quests/Task.h"
#include "features/quests/QoxaTask.h"
#include "kits/widgets/Theme.h"
#include "kits/widgets/drawing/SpriteLibrary.h"
#include "player/UserDataService.h"

#include <optional>

namespace Korrin::Services {

namespace {

TaskIcon Sprite(std::string name, const char* colour = "lilac")
{
    return {.Name = std::move(name), .IsSprite = true, .Tint = Ui::Theme::ColorOf(colour)};
}

TaskIcon Picture(std::string path)
{
    return {.Name = std::move(path), .IsSprite = false, .Tint = Color::White};
}

/// The sprite of the category or the kind of furniture that a task for "any" names, when the game has one.
std::optional<TaskIcon> SpriteOfKind(std::string name, const char* colour)
{
    if (name.empty() || !Ui::FindArtwork(name))
        return std::nullopt;
    return Sprite(std::move(name), colour);
}

}

TaskIcon TaskIcon::Of(const QoxaTask& task)
{
    using enum DB::TaskCode;
    const auto& row = *task.TaskInfo;
    const auto player = UserDataService::Instance();
    // A picture of the very thing asked for, when its files are on the device.
    switch (task.TaskType()) {
    case StockProductBrand:
    case StockProductCategory:
    case DesignProductBrand:
    case DesignProductCategory:
    case OrderProduct:
    case DressupBrand:
    case DressupCategory:
        if (row.VariableX > 0) {
            if (auto path = player->GetProductThumbnail(row.VariableX, true); !path.empty())
                return Picture(std::move(path));
        }
        break;
    case PlaceFurnitureManufacturer:
    case PlaceFurnitureType:
        if (row.VariableX > 0 && row.VariableY != 9 && row.VariableY != 10) {
            if (auto path = player->GetFurnitureThumbnail(row.VariableX, true); !path.empty())
                return Picture(std::move(path));
        }
        break;
    default: break;
    }
    // A task for any product of a category, or any piece of a kind, shows that category or kind: a top, a rack.
    switch (task.TaskType()) {
    case StockProductCategory:
    case DesignProductCategory:
    case DressupCategory:
        if (const auto category = row.VariableY > 0 ? player->GetCategory(row.VariableY) : nullptr)
            if (auto icon = SpriteOfKind(category->SpriteName, task.TaskType() == DressupCategory ? "lilac" : "rose"))
                return *icon;
        break;
    case PlaceFurnitureType:
        if (const auto type = row.VariableY > 0 ? player->GetFurnitureType(row.VariableY) : nullptr;
            type && row.VariableY != 9 && row.VariableY != 10)
            if (auto icon = SpriteOfKind("furniture_type_" + type->Name, "teal"))
                return *icon;
        break;
    default: break;
    }
    switch (task.TaskType()) {
    case StockProductBrand:
    case StockProductCategory:
    case StockProductTag:
    case StockRandomProduct: return Sprite("hanger", "rose");
    case OrderProduct:
    case DesignProductBrand:
    case DesignProductCategory: return Sprite("dress", "rose");
    case PlaceFurnitureManufacturer:
    case PlaceFurnitureType:
    case PlaceFurnitureTag:
    case PlaceRandomFurniture:
        return Sprite(row.VariableY == 9 ? "rug" : row.VariableY == 10 ? "brush" : "sofa", "teal");
    case CleanUp: return Sprite("broom", "teal");
    case DressupBrand:
    case DressupCategory:
    case DressupTag:
    case WearLookItem:
    case WearLookItemCategory:
    case TakePose: return Sprite("face", "lilac");
    case DressMannequin: return Sprite("top", "lilac");
    case Give: return Sprite(row.VariableY == 2 ? "gem" : "coin", "white");
    case Text: return Sprite("chat", "lilac");
    case EnterContest:
    case GetContestReward:
    case GetContestTopResult:
    case VoteContest: return Sprite("trophy", "gold");
    case UnlockBoutique:
    case ExpandBoutique: return Sprite("store", "teal");
    case BeatDailySalesRecord: return Sprite("coin_pile", "white");
    case ReachLevel: return Sprite("star", "gold");
    case AssistShopper: return Sprite("account-multiple", "rose");
    case Snapshot: return Sprite("camera", "lilac");
    default: return Sprite("question_mark", "mute");
    }
}

}
