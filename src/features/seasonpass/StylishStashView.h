#pragma once

#include "runtime/Property.h"
#include "runtime/Signal.h"
#include "ui/framework/light/UIView.h"
#include "ui/framework/light/bindings/RawImageBindAction.h"

namespace Canvas {
class Image;
}
namespace Common {
class AnimationProfile;
}
namespace Ui {
class Button;
class Label;
class Panel;
class Picture;
class ProgressBar;
class Sprite;
class Widget;
}

/// What the stash panel shows of the running stash, read once when it opens.
class StylishStashViewModel : public newframework::BaseViewModel {
public:
    enum class StashStatus { Empty, HalfFull, Full };

    Property<std::string> Name{this, "Name"};
    Property<std::string> Price{this, "Price"};
    int MaxGem = 0;
    int MinGem = 0;
    int QualifiedGem = 0;
    std::string BagImageName;
    std::string FirstGiftThumbnail, FirstGiftName;
    bool EnableBuyBtn = false;
    bool ShowItemInfoBtn = false;
    bool ShowCheatAddBtn = false;
    /// Which page is up: the stash itself, how it works, or the first purchase's gift.
    Property<bool> ShowMainPanel{this, "ShowMainPanel", true};
    Property<bool> ShowInfoPanel{this, "ShowInfoPanel"};
    Property<bool> ShowItemPanel{this, "ShowItemPanel"};

    int CurrentGem() const;
    void OnViewShowing() override;
    void UpdateBagImage(StashStatus status);
    void OnBuyBtnClicked(std::function<void(bool)> done);
    void OnInfoBtnClicked();
    void OnItemBtnClicked();
    void OnCloseBtnClicked();
};

/// The stylish stash: its bag, the gems collected against the minimum and the capacity, the time left, the gift of a
/// first purchase and the button that buys it; a page on how it works, and one on the gift.
class StylishStashView : public UIView<StylishStashViewModel> {
public:
    Handle<SceneObject> MainPanel, InfoPanel, ItemPanel, QualifiedGemGroup, TickImage, ItemLoadingImage,
        ItemPanelLoadingImage;
    Handle<Ui::Label> MainPanelTitle, RemainingTimer, CurrentGem, DescriptionText, MinGem, QualifiedGem, MaxGem,
        BuyBtnText, ItemTitle, PercentageOffText;
    Handle<Ui::ProgressBar> ProgressBar;
    Handle<Canvas::Image> BagImage;
    Handle<Ui::Sprite> BuyBtnBgImage;
    Handle<Ui::Picture> ItemRawImage, ItemPanelItemImage;
    Handle<Ui::Button> InfoBtn, ItemInfoBtn, CloseBtn, BuyBtn, CheatAddStashGemBtn, InfoPanelCloseBtn,
        ItemPanelCloseBtn;
    /// The page on how it works reveals these one after the other each time it shows; they start hidden.
    Handle<Ui::Widget> Step1, Step2, Step3, Arrow1, Arrow2;
    Handle<Ui::Panel> TitleCanvasGroup, ContentCanvasGroup, Step1TextCanvasGroup, Step2TextCanvasGroup,
        Step3TextCanvasGroup, PurseDescriptionCanvasGroup;
    /// The pages' own animations; the main page leaves by the view's close-panel animation.
    Handle<Common::AnimationProfile> OpenMainPanelAnimation, InfoPanelCloseAnimationProfile,
        ItemPanelOpenAnimationProfile, ItemPanelCloseAnimationProfile;

    /// Opens the panel, while there is a stash to show, and tells when it has closed. False, and nothing opened,
    /// without one.
    static bool Show(std::function<void()> closed = {});

    /// The width of the bar, along which the minimum is marked.
    static constexpr float BarWidth = 645;

private:
    void FinishInit() override;
    void OnDestroy() override;
    void OnGameUpdate() override;
    void ShowBuyState();
    void ShowProgressBarAmount();
    void ItemInfoSwing();
    void OnBuyBtnClicked();
    void OnCheatAddBtnClicked();
    /// A page goes by its animation, whose end shows the next: the main page after its open, the others after the
    /// main page's close; closing either of them brings the main page back.
    void SwitchPage();
    void OnOpenAnimationCompleted();
    void HideMainPanel();
    void HideInfoPanel();
    void HideItemPanel();
    void OnCloseInfoPanelBtnClicked();
    void OnCloseItemPanelBtnClicked();
    void ResetInfoPanel();

    Subscription _pages, _price;
    RawImageBindAction _itemImageBind, _mainImageBind;
};
