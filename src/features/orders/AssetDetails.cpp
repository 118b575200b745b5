/*
 * Puts one product's facts on the order panel: ProductFacts works out price, time, backdrop and
 * tag text, while the other numbers come straight from the row. Show can run again for another
 * product, and the info toggle's value then decides through OnInfoButtonClicked whether the tag
 * text is open.
 */
#include "features/orders/AssetDetails.h"

#include "data/catalogue/Brand.h"
#include "data/catalogue/Product.h"
#include "engine/scene/SceneObject.h"
#include "features/orders/ProductFacts.h"
#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Toggle.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

void AssetDetails::Show(const Ptr<DB::Product>& product)
{
    // A null product hides the panel and ends here, so the old texts stay in the labels unseen.
    GetObject()->SetActive(static_cast<bool>(product));
    if (!product)
        return;
    const auto brand = UserDataService::Instance()->GetBrand(product->BrandId);
    const Price price = ProductFacts::OrderPrice(*product);
    Well->SetColor(ProductFacts::Backdrop(*product));
    // A brand that is not found clears the title, so that the previous product's brand does not
    // linger.
    BrandTitleLabel->SetText(brand ? Strings::ToUpper(brand->DisplayName) : "");
    ProductTitleLabel->SetText(product->Name);
    // Both are reset before the tags are looked at, because the previous product may have left the
    // text open or the button hidden.
    InfoContainer->SetActive(false);
    InfoButton->GetObject()->SetActive(true);
    if (const auto tags = product->GetIAssetTag()) {
        InfoText->SetText(ProductFacts::TagText(*tags));
        // The toggle must agree with the container closed above; left on, its next click would
        // report false and open nothing.
        if (const auto toggle = InfoButton->GetComponent<Ui::Toggle>())
            toggle->Set(false, true);
    } else {
        Log::Warning("productId {} : IAssetTag is null", product->ProductId);
        InfoButton->GetObject()->SetActive(false);
    }
    QuantityLabel->SetText(fmt::format("{}{}", QuantityPrefix, product->Quantity));
    OrderTimeLabel->SetText(Converters::TimerText.Convert(ProductFacts::OrderTime(*product), 2).ToString());
    OrderCostLabel->SetText(std::to_string(price.Amount));
    OrderCostCurrencySprite->SetSpriteName(price.SpriteName());
    CoinGainLabel->SetText(fmt::format("{}{}", GainPrefix, product->TotalCoinsGain()));
    XpGainLabel->SetText(fmt::format("{}{}", GainPrefix, product->OrderXpGain));
}

void AssetDetails::OnInfoButtonClicked(bool value)
{
    InfoContainer->SetActive(value);
}

DESCRIBE(AssetDetails)
{
    Base<Component>();
    FIELDS(BrandTitleLabel, ProductTitleLabel, InfoText, QuantityLabel, OrderTimeLabel, OrderCostLabel, CoinGainLabel,
           XpGainLabel, Well, OrderCostCurrencySprite, InfoButton, InfoContainer, QuantityPrefix, GainPrefix);
    METHODS(OnInfoButtonClicked);
}
