#pragma once

#include "data/Rows.h"
#include "runtime/Property.h"
#include "ui/framework/light/UIView.h"

namespace Ui {
class Button;
class Label;
class Picture;
class ScrollView;
class Sprite;
}

class ChicChoiceViewModel;

namespace SeasonPass {
class SimpleInfoBubble;
}

/// One thing that the bundle holds.
class ChicChoiceDetailElementViewModel : public Object {
public:
    explicit ChicChoiceDetailElementViewModel(Ptr<DB::ChicChoiceContent> content) : CCC(std::move(content)) {}

    Ptr<DB::ChicChoiceContent> CCC;
};

/// One thing that the bundle holds, as a cell of the popup: its picture or sprite, its amount or kind, and for a
/// booster the bubble that names it when pressed.
class ChicChoiceDetailElementView : public Component {
public:
    Handle<Ui::Picture> ItemIcon;
    Handle<Ui::Sprite> ItemSprite;
    Handle<Ui::Label> ProductName, Extratext;
    Handle<Ui::Button> Btn;
    /// The bubble's template, copied for a press.
    Handle<SeasonPass::SimpleInfoBubble> infoBubble;
    Handle<SceneObject> Loading;
    /// The popup's: takes down the bubble of every cell.
    std::function<void()> OnDragAction;

    void SetItemData(const Ptr<ChicChoiceDetailElementViewModel>& itemData, int itemIndex);
    /// Shows a booster's bubble after taking down the others; takes down the one that shows.
    void OnPressBtn();
    void DestroyBubble();
    bool ShowsBubble() const;

private:
    void ApplyBindings();

    Ptr<ChicChoiceDetailElementViewModel> _itemData;
    /// The bubble that this cell shows, or none.
    Handle<SeasonPass::SimpleInfoBubble> bubble;
};

/// The bundle shown in full over the chic choice screen, until it is closed or bought.
class ChicChoiceDetailViewModel : public newframework::BaseViewModel {
public:
    Ptr<DB::ChicChoice> CC;
    std::vector<Ptr<ChicChoiceDetailElementViewModel>> ChicChoiceDetailElementVMList;
    WeakPtr<ChicChoiceViewModel> CCVM;
    Property<std::string> PriceText{this, "PriceText"};
    Property<std::string> DisplayPriceText{this, "DisplayPriceText"};

    void Init(Ptr<DB::ChicChoice> cc, const Ptr<ChicChoiceViewModel>& ccvm);
    void InitDealInfoVMList();
    void OnCloseBtnClicked();
    void OnBuyBtnClicked();
};

/// The detail popup of a bundle: its picture, the time it has left, its count and discount, what it holds and the
/// price, with the price it stands for crossed out beside it when it has one.
class ChicChoiceDetailView : public UIView<ChicChoiceDetailViewModel> {
public:
    Handle<Ui::Button> CloseBtn, CloseBtn2, PackBuyBtn, DiscountBuyBtn;
    Handle<Ui::Label> Name, RemainTime, ItemCountLabel, PackBuyBtnText, DisplayPriceText, ActualPriceText, DiscountText;
    Handle<Ui::Picture> Image;
    Handle<Ui::Sprite> CurrencySprite;
    Handle<SceneObject> DiscountTextContainer, TickIcon, ContentGrid, ContentTemplate;
    /// Scrolls the cells of what the bundle holds, when they are more than its width.
    Handle<Ui::ScrollView> ContentScroll;

    /// Over the screen that asks for it; `screen` is refreshed after a purchase.
    static void Show(const Ptr<DB::ChicChoice>& cc, const Ptr<ChicChoiceViewModel>& screen);

    void UpdateUI();
    void OnUpdateDealInfoElementList();
    void OnTick(float gameTime);
    /// Takes down every cell's info bubble: as the grid starts to move, and before a cell shows its own.
    void OnDragAction();

private:
    void FinishInit() override;
    void OnDestroy() override;

    static constexpr const char* TickKey = "ChicChoiceDetailViewTick";
    std::vector<Handle<ChicChoiceDetailElementView>> _cells;
    Subscription _price, _displayPrice;
};
