#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Ui {
class Atlas;
}

/// The shared colours and atlases of the interface, as the first scene sets them. A second destroys its own object.
class AtlasManager : public Component {
public:
    /// Made from the scene's part on first use in a scene that has none.
    static Handle<AtlasManager> Instance();

    Color LikeOnColor, LikeOffColor;
    Color FlagTop10Color, FlagDiscountColor, FlagNewColor;
    Color NormalColor, LightGrey;
    Color PositiveColor, NegativeColor, ReadyColor, RedLockColor;
    Color DarkTextColor, LightTextColor;
    Handle<Ui::Atlas> MainUIAtlas, BrandAtlas, BoosterAtlas, CurrencyAtlas;

private:
    void OnCreate() override;
};
