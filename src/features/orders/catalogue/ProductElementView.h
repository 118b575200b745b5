#pragma once

#include "features/orders/catalogue/ProductElementViewModel.h"
#include "ui/framework/views/BaseView.h"

namespace Ui {
class Button;
class Label;
class Picture;
class Sprite;
}

/// The card of one product.
class ProductElementView : public BaseView<ProductElementViewModel> {
public:
    Handle<Ui::Button> ButtonSelect, ButtonUnlock, ButtonVipUnlock, DiscountVideoButton;
    Handle<Ui::Picture> TextureProductThumbnail;
    Handle<Ui::Sprite> Well, ImageQuestion, ImageCostBg, ImageCostCurrency;
    Handle<Ui::Label> NameLabel, LabelTimeOnRack, LabelCost, LabelLockMessage, LabelUnlockCostGems,
        LabelUniqueBoutiqueName, TimeLimitedLabel, QuestEventTimer, InfoText, DiscountVideoButtonLabel, CollectionLabel;
    Handle<SceneObject> ImageDesignHeader, ImageLock, DownloadingContainer, NewItemGroup, TimeLimitedGroup,
        QuestEventLimitedGroup, BoutiqueGroup, InfoContainer, CollectionTag;

private:
    void Bind(BindingSet<ProductElementViewModel>& set) override;
    void ShowProduct();
    void ShowPrice(const ProductElementViewModel& cell);
    void ShowBadges(const ProductElementViewModel& cell);
    void OnUnlockChange();
    void ShowUnlockButtons();
    void ShowEventTime();
    void OnUpdateDesignDiscountVideoChanged();
    void OnUpdateOrderDiscountVideoChanged();

    RoutineId _countdown;
};
