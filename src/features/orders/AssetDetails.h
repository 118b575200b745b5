#pragma once

#include "data/Rows.h"
#include "engine/scene/Component.h"

class SceneObject;

namespace Ui {
class Button;
class Label;
class Sprite;
}

/// What an order of a product costs, takes and brings: the part <ProductDetails>, which is active while it has one.
class AssetDetails : public Component {
public:
    Handle<Ui::Label> BrandTitleLabel, ProductTitleLabel, InfoText, QuantityLabel, OrderTimeLabel, OrderCostLabel,
        CoinGainLabel, XpGainLabel;
    Handle<Ui::Sprite> Well, OrderCostCurrencySprite;
    /// The product's tags wait behind the toggle, closed each time another product shows; a product without tags
    /// has neither.
    Handle<Ui::Button> InfoButton;
    Handle<SceneObject> InfoContainer;
    /// Before the quantity and before the gains: the order's details and the design popup write them differently.
    std::string QuantityPrefix = "Qty ", GainPrefix = "+ ";

    void Show(const Ptr<DB::Product>& product);
    void OnInfoButtonClicked(bool value);
};
