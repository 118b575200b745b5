#include "features/quests/TaskRules.h"

#include "data/TagExpression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/quests/Task.h"
#include "player/UserDataService.h"

namespace TaskRules {

bool IsBagCategory(int categoryId)
{
    return categoryId == 6 || categoryId == 9;
}

bool MatchesTags(const std::string& expression, const IAssetTag& asset)
{
    return expression == "0" || TagExpression(expression).Matches(asset);
}

namespace {

bool Is(int wanted, int actual)
{
    return wanted == 0 || wanted == actual;
}

}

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
            break;
        case DressupTag:
            counts = (task.S == "0" && y == 0 && c == 0 && d == 0) ||
                     (product && player.GetItem(item->ItemId) && !IsBagCategory(product->CategoryId) &&
                      MatchesTags(task.S, *item) && Is(y, item->BrandId) && Is(c, item->CollectionId) &&
                      Is(d, item->DealId));
            break;
        case WearLookItem:
        case WearLookItemCategory: {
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

}
