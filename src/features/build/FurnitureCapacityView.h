#pragma once

#include "features/build/FurnitureCapacityViewModel.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseView.h"

namespace Ui {
class Button;
class Label;
class Layout;
class Picture;
class Sprite;
}

/// One cell of the capacity panel. A cell's template may leave out the confirm and cancel buttons, the prices and the
/// banner.
class FurnitureCapacityElementView : public BaseCollectionViewCell<FurnitureCapacityElementViewModel> {
public:
    Handle<Ui::Label> LabelCurrentOccupied, LabelCurrentMax, CoinPriceLabel, GemPriceLabel,
        ExpandBoutiqueCongratsMessage;
    Handle<Ui::Sprite> ImageFurnitureTypeIcon, CurrencyIcon, ExpandBoutiqueCongratsIcon;
    Handle<Ui::Picture> TextureFurnitureTypeIcon, BoutiqueSmallThumbnail;
    Handle<Ui::Button> BuyCapacity, ConfirmCoinBtn, ConfirmGemBtn, CancelBtn;
    /// Parked away from its parent's origin; the banner moves it there and back.
    Handle<SceneObject> ExpandBoutiqueCongratsContainer;
    /// Lays the cell out; asked again once the expansion cell has its values.
    Handle<Ui::Layout> Grid;

private:
    void Bind(BindingSet<FurnitureCapacityElementViewModel>& set) override;
    void PlayCongrats(bool isShown);
};

/// The panel beside the catalogue, which shows at most one of its three cells.
class FurnitureCapacityView : public BaseView<FurnitureCapacityViewModel> {
public:
    Handle<FurnitureCapacityElementView> RackCapacityElement, TableCapacityElement, ExpandBoutiqueCapacityElement;
    /// Lays out the cells that are shown; repositioned at once whenever the panel says they may have changed.
    Handle<Ui::Layout> Grid;

private:
    void Bind(BindingSet<FurnitureCapacityViewModel>& set) override;
    void RefreshGrid();
};
