#include "engine/scene/SceneObject.h"
#include "features/contests/WinnerItemsPanelViewModel.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseCollectionViewController.h"

/// A thing that the entry wears, with its price, its lock or the mark that the player has it.
class WinnerItemsElementView : public BaseCollectionViewCell<WinnerItemsElementViewModel> {
public:
    using Cell = WinnerItemsElementViewModel;

    Handle<Ui::Picture> AssetThumbnail;
    Handle<Ui::Label> NameLabel, PriceLabel, LockMessage;
    Handle<Ui::Button> BuyBtn;
    Handle<Ui::Sprite> CurrencyIcon;
    Handle<SceneObject> LockedContainer, SoldContainer;

private:
    void Bind(BindingSet<Cell>& set) override
    {
        NameLabel->SetText(ViewModel()->Name);
        set.Picture(AssetThumbnail, [](const Cell& cell) { return cell.ItemThumbnail; });
        set.Click(BuyBtn, &Cell::BuyCommand);
        set.Active(BuyBtn, &Cell::IsCost);
        set.Format(PriceLabel, "{0}", &Cell::Cost);
        set.Call(this, [this](bool gems) { CurrencyIcon->SetSpriteName(gems ? "gem" : "coin"); }, &Cell::IsGemPrice);
        set.Active(LockedContainer, &Cell::Locked);
        set.Text(LockMessage, &Cell::lockMessage);
        set.Active(SoldContainer, &Cell::IsSold);
    }
};

DESCRIBE(WinnerItemsElementView)
{
    Base<BaseCollectionViewCell<WinnerItemsElementViewModel>>();
    FIELDS(AssetThumbnail, NameLabel, PriceLabel, LockMessage, BuyBtn, CurrencyIcon, LockedContainer, SoldContainer);
}

/// What the entry wears, to buy or unlock.
class WinnerItemsPanelView : public BaseCollectionViewController<WinnerItemsPanelViewModel>,
                             public IBnxModalVantorView {
public:
    using Panel = WinnerItemsPanelViewModel;

    Handle<Ui::Button> CloseButton;
    Handle<Ui::Label> Message;
    Handle<ViewKit::UICollectionView> ItemGrid;

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Click(CloseButton, &Panel::CloseCommand);
        set.Items(ItemGrid, &Panel::ItemList);
        Message->SetText(ViewModel()->Rank);
    }
};

DESCRIBE(WinnerItemsPanelView)
{
    Base<BaseCollectionViewController<WinnerItemsPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/WinnerItemsPanelView"));
    FIELDS(CloseButton, Message, ItemGrid);
}
