/*
 * Decides which contests, assets and worn items satisfy a task, so that quests and the season pass
 * count alike. Most filters go through Is, where 0 lets everything through, and a row counts when
 * all the filters its task type uses agree. CountDressup judges a list of items given by the
 * caller, while both mannequin counts collect theirs through WornByTheTasksMannequins. The
 * functions only read the player's data and keep no state between calls.
 */
#include "features/quests/TaskRules.h"

#include "data/TagExpression.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureType.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/quests/Task.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserMannequinWornItem.h"
#include "player/UserDataService.h"

#include <set>

namespace TaskRules {

// The player's data, below the world, knows these types by the furniture type rows' own constants.
static_assert(FloorTileType == DB::FurnitureType::FloorTileId && WallpaperType == DB::FurnitureType::WallpaperId &&
              MannequinType == DB::FurnitureType::MannequinId);

bool IsBagCategory(int categoryId)
{
    return categoryId == 6 || categoryId == 9;
}

bool ContestKindMatches(int kind, const DB::Contest& contest)
{
    // A kind outside 0 to 4 matches no contest, so a task with an unknown number makes no progress
    // instead of counting everything.
    switch (kind) {
    case 0: return true;
    case 1: return contest.IsFashionContest();
    case 2: return contest.IsBoutiqueContest();
    case 3: return contest.IsMakeupContest();
    case 4: return contest.IsDailyContest();
    default: return false;
    }
}

bool MatchesTags(const std::string& expression, const IAssetTag& asset)
{
    // "0" is answered before the expression is parsed, so it is not taken for a tag.
    return expression == "0" || TagExpression(expression).Matches(asset);
}

// Each item adds at most one. Y changes its meaning with the type: a brand for DressupBrand and
// DressupTag, a category for the others. Types without a case leave every item uncounted.
int CountDressup(UserDataService& player, DB::TaskCode type, const Variables& task, const RowList<DB::Item>& items)
{
    using enum DB::TaskCode;
    const int x = task.X, y = task.Y, c = task.C, d = task.D;
    int count = 0;
    for (const auto& item : items) {
        const auto product = player.GetProductByItemId(item->ItemId);
        bool counts = false;
        switch (type) {
        case DressupBrand:
            // A task that asks for nothing counts items without a product row too; as soon as one
            // variable is set, the row is required.
            counts = (x == 0 && y == 0 && c == 0 && d == 0) ||
                     (product && Is(x, product->ProductId) && Is(y, product->BrandId) && Is(c, item->CollectionId) &&
                      Is(d, item->DealId));
            break;
        case DressupCategory:
            if (x == 0 && y == 0)
                counts = true;
            else if (product)
                counts = Is(x, product->ProductId) && Is(y, item->CategoryId);
            else
                counts = x == 0 && player.GetItem(item->ItemId) && item->CategoryId == y;
            // An item that is not sold as a product can still count by category, but only if the
            // task names no product: with X = 0 and Y = 4 an item of category 4 counts, with X =
            // 12 it does not.
            break;
        case DressupTag:
            // Bags are left out only when the task asks for something; the unrestricted task
            // counts them like any other item.
            counts = (task.S == "0" && y == 0 && c == 0 && d == 0) ||
                     (product && player.GetItem(item->ItemId) && !IsBagCategory(product->CategoryId) &&
                      MatchesTags(task.S, *item) && Is(y, item->BrandId) && Is(c, item->CollectionId) &&
                      Is(d, item->DealId));
            break;
        case WearLookItem:
        case WearLookItemCategory: {
            // Only WearLookItemCategory accepts the parent category. With Y = 3, an item of
            // category 31 whose parent is 3 counts for it, but not for WearLookItem.
            const bool category =
                Is(y, item->CategoryId) || (type == WearLookItemCategory && item->ParentCategoryId == y);
            if (x == 0 && y == 0)
                counts = true;
            else if (const auto look = player.GetYouCustomizationByItemId(item->ItemId))
                counts = Is(x, look->YouCustomizationId) && category;
            else
                counts = product && Is(x, product->ProductId) && category;
            break;
        }
        default: break;
        }
        count += counts ? 1 : 0;
    }
    return count;
}

namespace {

/// The ids of the items that the task's mannequins wear, in the order of the rows: an item worn by two counts twice.
std::vector<int> WornByTheTasksMannequins(UserDataService& player, int z, int boutiqueId)
{
    std::vector<int> ids;
    // A piece's row names its boutique by the boutique's own id, not by the number of the player's row for it, which
    // follows the order in which the boutiques were bought.
    if (z < 0 || (boutiqueId > 0 && !player.GetUserBoutiqueByBoutiqueId(boutiqueId)))
        return ids;
    // Two passes: first the player's pieces that fit the task, then the worn items whose piece is
    // among them. A worn item's row names only the piece, so boutique and type have to be settled
    // beforehand.
    std::set<int> eligible;
    for (const auto& row : player.UserFurnitureList()) {
        if (boutiqueId > 0 && row->UserBoutiqueId.Get() != boutiqueId)
            continue;
        // The row's own link to its furniture is used when it is set, otherwise the furniture is
        // looked up by id.
        const auto furniture = row->Furniture ? row->Furniture : player.GetFurniture(row->FurnitureId);
        // A named piece is compared by id alone; "any mannequin" needs the furniture row for its
        // type, and a piece without one is passed over.
        if (z > 0 ? row->FurnitureId.Get() == z : furniture && furniture->FurnitureTypeId == MannequinType)
            eligible.insert(row->UserFurnitureId);
    }
    for (const auto& worn : player.GetUserMannequinWornItemList(0))
        if (eligible.contains(worn->UserFurnitureId.Get()))
            ids.push_back(worn->ItemId);
    return ids;
}

}

// All the variables must agree at once, and rows that can't be found are skipped, never counted.
int CountMannequin(UserDataService& player, const Variables& task, int boutiqueId, const MissingRows& missing)
{
    const auto tell = [&missing](std::string text) {
        // With no level set, missing rows are skipped in silence.
        if (missing.Level)
            Log::Write(*missing.Level, std::move(text));
    };
    int count = 0;
    for (const int itemId : WornByTheTasksMannequins(player, task.Z, boutiqueId)) {
        const auto item = player.GetItem(itemId);
        if (!item) {
            tell(fmt::format("Item{} is null", itemId));
            continue;
        }
        if (task.X != 0) {
            const auto product = player.GetProduct(task.X);
            if (!product) {
                tell(fmt::format("Target Product get from task {} is null", missing.TaskId));
                continue;
            }
            // Product and worn item are compared through the item id, so the task's product is
            // first resolved to its item.
            if (item->ItemId != product->ItemId)
                continue;
        }
        if (Is(task.Y, item->BrandId) && Is(task.C, item->CollectionId) && Is(task.D, item->DealId))
            ++count;
    }
    return count;
}

// Unlike CountMannequin, this applies only the first filter that is set. With Y = 5 and C = 2, an
// item of brand 5 in collection 9 counts here but not there.
int CountMannequinAtStart(UserDataService& player, const Variables& task, int boutiqueId)
{
    int count = 0;
    for (const int itemId : WornByTheTasksMannequins(player, task.Z, boutiqueId)) {
        bool counts = true;
        if (task.X == 0 && task.Y >= 1) {
            // The brand is read from the product, not from the item as in CountMannequin, so an
            // item without a product row does not count.
            const auto product = player.GetProductByItemId(itemId);
            counts = product && product->BrandId == task.Y;
        } else if (task.X == 0 && (task.C >= 1 || task.D >= 1)) {
            const auto item = player.GetItem(itemId);
            counts = item && (task.C >= 1 ? item->CollectionId == task.C : item->DealId == task.D);
        } else if (task.X >= 1) {
            const auto product = player.GetProduct(task.X);
            counts = product && product->ItemId == itemId;
        }
        count += counts ? 1 : 0;
    }
    return count;
}

}
