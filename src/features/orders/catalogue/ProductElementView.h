#pragma once

#include <optional>

#include "features/orders/catalogue/ProductElementViewModel.h"
#include "ui/framework/views/BaseView.h"

namespace Ui {
class Button;
class Label;
class Picture;
class Sprite;
class Widget;
}

/// The card of one product.
class ProductElementView : public BaseView<ProductElementViewModel> {
public:
    Handle<Ui::Button> ButtonSelect, ButtonUnlock, ButtonVipUnlock, DiscountVideoButton;
    /// Opens the name and tags of a locked product offered for unlocking; a tap on them closes them.
    Handle<Ui::Button> InfoButton, InfoContainer;
    Handle<Ui::Picture> TextureProductThumbnail, ImageCollection;
    Handle<Ui::Sprite> Well, ImageQuestion, ImageCostBg, ImageCostCurrency;
    Handle<Ui::Label> NameLabel, LabelTimeOnRack, LabelCost, LabelLockMessage, LabelUnlockCostGems,
        LabelUniqueBoutiqueName, TimeLimitedLabel, DesignTimeLimitedLabel, QuestEventTimer, InfoName, InfoText,
        DiscountVideoButtonLabel;
    /// Beside the order time.
    Handle<Ui::Widget> ImageTimeIcon;
    Handle<SceneObject> ImageDesignHeader, ImageLock, DownloadingContainer, NewItemGroup, TimeLimitedGroup,
        QuestEventLimitedGroup, BoutiqueGroup;
    /// Whether the tags have been filled in once: from then on, the info button opens them.
    bool IsUpdatedInfo = true;
    /// The same badges on a product still to be designed: they go with the design offer.
    Handle<SceneObject> DesignNewItemGroup, DesignTimeLimitedGroup;
    /// The room the well gives up above the video's offer, where the unlock button then stands.
    Handle<SceneObject> UnlockRoom;
    /// The badges in the well's top left corner, which end short of the brand's picture in the other.
    Handle<SceneObject> BadgeColumn;

    /// The height of a brand's picture of that width in pixels: 70 up to 140 wide, less beyond, and none from 280.
    static float CollectionImageHeight(float width);
    /// The time left of an event as its badge writes it, such as "3h20m" or "1d7s": minutes only below a day and
    /// seconds only below an hour.
    static std::string QuestEventTimerText(TimeSpan left);

    /// The unlock button's height in the card: at its foot, or above the video's offer while that shows.
    static constexpr float UnlockY = -72, UnlockAboveVideoY = -17;

    /// Names the card's game-tick action while it counts down an event; new for each card.
    const std::string ID;

    ProductElementView();

    void EnableInfo();
    void DisableInfo();

private:
    void Bind(BindingSet<ProductElementViewModel>& set) override;
    void OnDestroy() override;
    void ShowProduct();
    void ShowPrice(const ProductElementViewModel& cell);
    void ShowBadges(const ProductElementViewModel& cell);
    void OnUnlockChange();
    void OnIsSelectedChanged();
    void OnTimeLimitedChange();
    void OnUpdateInfoChanged();
    /// Counts an event product's time down on the game tick, while the card shows one.
    void OnQuestEventLimitedChanged();
    void OnGameTicks(float gameTime);
    /// Sizes the brand's picture to its pixels, then to its height by `CollectionImageHeight`.
    void OnImageCollectionChange();
    void MakeRoomForCollection(float badgeWidth);
    void OnUpdateDesignDiscountVideoChanged();
    void OnUpdateOrderDiscountVideoChanged();
    void OnUpdateShowDiscountVideoButtonChanged();
    /// Beside the brand's picture in a well made short for the risen unlock button, under it otherwise.
    void PlaceInfoButton();

    std::string TickKey() const { return "ProductElementView:" + ID; }
    /// The brand's picture with its margin, as wide as it stands in the well; 0 without one.
    float _collectionRoom = 0;
    /// The information button's own offset from the well's right edge, as the template gives it.
    std::optional<float> _infoOffset;
    /// The badges' own offset from the well's right edge, as the template gives it.
    std::optional<float> _badgesOffset;
};
