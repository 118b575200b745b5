/*
 * Works out prices, order time, tags and a backdrop colour for a product by joining its catalogue
 * row with the player's VIP level, the tag tables and the mystery service. The functions keep no
 * state of their own, so a result is only as current as its call.
 */
#include "features/orders/ProductFacts.h"

#include "controller/GameController.h"
#include "data/catalogue/ColorTag.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "features/events/MysteryService.h"
#include "kits/widgets/Theme.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/text/Strings.h"

namespace ProductFacts {

Price OrderPrice(const DB::Product& product)
{
    return Price::Of(product.GemOrderCost, product.OrderCost);
}

Price DesignPrice(const DB::Product& product)
{
    const auto data = UserDataService::Instance();
    Price price = Price::Of(product.GemDesignCost, product.DesignCost);
    // The currency is settled on the undiscounted price, so a discount that brings the amount
    // below 1 leaves a gem price in gems.
    price.Amount = data->getDesignCost(data->CurrentVipLevel(), price.Amount, product.DiscountVideo);
    return price;
}

int OrderTime(const DB::Product& product)
{
    const auto data = UserDataService::Instance();
    return data->getVipOrderTime(data->CurrentVipLevel(), product.OrderTime);
}

bool IsMystery(const DB::Product& product)
{
    const auto game = GameController::Instance();
    // Null while there is no controller or service, and then nothing counts as a mystery.
    const auto mysteries = game ? game->MysteryService : nullptr;
    return mysteries && (mysteries->IsMysteryContentItem(product.ItemId) ||
                         mysteries->IsRewardItem(UnlockTypeEnum::Item, product.ItemId));
}

Ptr<IAssetTag> InfoTags(const DB::Product& product)
{
    if (auto item = product.Item())
        return item;
    const bool isPropsCategory = product.CategoryId >= 51 && product.CategoryId <= 70 && product.CategoryId != 59;
    return isPropsCategory ? Ptr<IAssetTag>(product.Props()) : nullptr;
}

std::string TagText(const IAssetTag& tags)
{
    const auto data = UserDataService::Instance();
    // Trim drops the joining space when one side has no names.
    return Strings::Trim(data->GetFeatureTagNames(ToVector(tags.GetFeatureTagIds())) + " " +
                         data->GetColorTagNames(ToVector(tags.GetColorTagIds())));
}

Color Backdrop(const DB::Product& product)
{
    // Takes the first colour tag, so the product must carry at least one.
    const auto tag = UserDataService::Instance()->GetColorTag(product.GetColorTagIds().front());
    // An unknown tag counts as white and so ends as the theme's sky. Other colours go 17% of the
    // way from white: (1, 0, 0) becomes (1, 0.83, 0.83).
    const Color color = tag ? Color{tag->Red, tag->Green, tag->Blue, 1} : Color::White;
    // What is nearly white would not show against a shade of itself.
    return color.Grayscale() > 0.85f ? Ui::Theme::ColorOf("sky") : Color::Lerp(Color::White, color, 0.17f);
}

}
