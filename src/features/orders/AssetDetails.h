#pragma once

#include "data/Rows.h"
#include "engine/scene/Component.h"

namespace Ui {
class Label;
class Sprite;
}

/// What an order of a product costs, takes and brings: the part <ProductDetails>, which is active while it has one.
class AssetDetails : public Component {
public:
    Handle<Ui::Label> BrandTitleLabel, ProductTitleLabel, InfoText, QuantityLabel, OrderTimeLabel, OrderCostLabel,
        CoinGainLabel, XpGainLabel;
    Handle<Ui::Sprite> Well, OrderCostCurrencySprite;

    void Show(const Ptr<DB::Product>& product);
};
