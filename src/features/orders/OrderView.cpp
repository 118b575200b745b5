/*
 * Binds the widgets of the order screen to an `OrderViewModel`, its asset panel and its design
 * popup. Clicks go out as commands, and changed properties come back as calls that switch tabs,
 * fill the grid, mark the sort buttons and show a product's price. Sorting is a round trip: a sort
 * button runs the panel's sort command, and the panel's new order returns to mark the buttons.
 * Scrolling to a product is a timed exchange, in which the view scrolls and then tells the view
 * model to select. The view model must have its asset panel and design popup before binding
 * starts.
 */
#include "data/catalogue/Product.h"
#include "data/user/UserData.h"
#include "engine/scene/SceneObject.h"
#include "features/orders/AssetDetails.h"
#include "features/orders/OrderViewModel.h"
#include "features/orders/ProductFacts.h"
#include "features/orders/catalogue/AssetList.h"
#include "features/settings/DynamicWidthCollectionViewSource.h"
#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseViewController.h"
#include "ui/framework/widgets/SortButton.h"
#include "ui/framework/widgets/SortChoices.h"

namespace {

// Pairs a button's kind and direction with the grid order it stands for, and is read when the
// grid's order has to be shown on the buttons. Both directions of `Recent` stand for the one order
// there is. The pairs must agree with `OrderFor`, which goes the other way, or a press would mark
// a different button from the one pressed.
constexpr SortChoice SortChoices[] = {
    {SortType::Recent, SortOrder::Descending, AssetSortOrder::RecentDescending},
    {SortType::Recent, SortOrder::Ascending, AssetSortOrder::RecentDescending},
    {SortType::Time, SortOrder::Ascending, AssetSortOrder::TimeAscending},
    {SortType::Time, SortOrder::Descending, AssetSortOrder::TimeDescending},
    {SortType::Cost, SortOrder::Ascending, AssetSortOrder::CostAscending},
    {SortType::Cost, SortOrder::Descending, AssetSortOrder::CostDescending},
    {SortType::Level, SortOrder::Ascending, AssetSortOrder::LevelAscending},
    {SortType::Level, SortOrder::Descending, AssetSortOrder::LevelDescending},
};

}

class OrderView : public BaseViewController<OrderViewModel> {
public:
    /// In the order of `PanelTypeEnum`.
    std::vector<Handle<Ui::Button>> Tabs;
    Handle<Ui::Button> DoneButton, SortButton, SortFilterCloseButton, FilterButton;
    Handle<SceneObject> FilteredDot, SortFilterGroup, NothingFound;
    // The leading `::` is needed because the member `SortButton` above hides the type of that name
    // inside the class.
    std::vector<Handle<::SortButton>> SortButtons;
    Handle<ViewKit::UICollectionView> CategoryCollectionView, BrandCollectionView;
    Handle<Ui::ScrollView> GroupScrollView;
    Handle<::AssetList> AssetList;

    Handle<::AssetDetails> AssetDetails, DesignPopup;
    /// Whatever closes those two.
    std::vector<Handle<Ui::Button>> Dismiss;
    Handle<Ui::Button> OrderButton, StockDirectlyButton, DesignButton, DiscountVideoButton;
    Handle<Ui::Picture> PreviewOrderAssetTexture, TextureProductThumbnail;
    Handle<Ui::Label> PriceLabel, DesignCostLabel, DiscountVideoButtonLabel;
    Handle<Ui::Sprite> CurrencyIcon, DesignCostCurrencySprite;

private:
    using Order = OrderViewModel;
    using Panel = AssetPanelViewModel;
    using Design = DesignPopupViewModel;

    void Bind(BindingSet<Order>& set) override
    {
        set.Click(DoneButton, &Order::DoneCommand);
        // The place in the vector is the tab's value, so the button at index 2 sends `SPECIAL`.
        // Reordering the buttons without the enum would open the wrong tabs.
        for (std::size_t tab = 0; tab < Tabs.size(); ++tab)
            set.Click(Tabs[tab], &Order::SelectTabCommand).CommandParameter(static_cast<Order::PanelTypeEnum>(tab));
        CategoryCollectionView->Source = New<DynamicWidthCollectionViewSource>(CategoryCollectionView, 90, 0);
        set.Items(CategoryCollectionView, &Order::AssetPanel, &Panel::CategoryList);
        BrandCollectionView->Source = New<DynamicWidthCollectionViewSource>(BrandCollectionView, 90, 10);
        set.Items(BrandCollectionView, &Order::AssetPanel, &Panel::BrandList);
        // After the strips, so that the start it scrolls to is that of their cells.
        set.Call(this, &OrderView::ShowTab, &Order::PanelType);
        set.Call(this, &OrderView::ShowProducts, &Order::AssetPanel, &Panel::DisplayProductList);
        set.Call(this, &OrderView::ScrollToIndex, &Order::SetContentIndex);
        BindSortAndFilter(set);
        BindDetails(set);
        BindDesignPopup(set);
    }

    void BindSortAndFilter(BindingSet<Order>& set)
    {
        set.Click(SortButton, &Order::ExpandSortCommand);
        set.Click(SortFilterCloseButton, &Order::CloseSortFilterCommand);
        set.Active(SortFilterGroup, &Order::IsShowSort);
        // Runs on the panel's own order, so the buttons also follow a change that did not start
        // with a press on them.
        set.Call(this, &OrderView::MarkSortOrder, &Order::AssetPanel, &Panel::AssetSortOrder);
        set.Click(FilterButton, &Order::OpenFilterCommand);
        set.Active(FilteredDot, &Order::AssetPanel, &Panel::FilterEnabled);
        for (const auto& button : SortButtons)
            button->OnSelectCallback = Weak(this, &OrderView::Sort);
    }

    void BindDetails(BindingSet<Order>& set)
    {
        set.Call(this, &OrderView::ShowDetails, &Order::DisplayedAsset);
        set.Picture(PreviewOrderAssetTexture, &Order::DisplayedAsset, &DB::Product::GetThumbnail);
        set.Click(OrderButton, &Order::OrderAssetCommand);
        set.Click(StockDirectlyButton, &Order::StockDirectlyCommand);
        // Takes its source from the user data instead of the view model: the developers' button
        // shows only while `IsCheating` is set.
        set.From(UserDataService::Instance()->UserData()).Active(StockDirectlyButton, &DB::UserData::IsCheating);
        for (const auto& button : Dismiss)
            set.Click(button, &Order::HideDisplayPanelCommand);
    }

    void BindDesignPopup(BindingSet<Order>& set)
    {
        set.Click(DesignButton, &Order::DesignCommand);
        // The popup's bindings hang on the object held at this moment. `OrderViewModel::Init`
        // makes it, so it must have run before, and a popup view model put in its place later
        // would not be heard here.
        auto popup = set.From(ViewModel()->DesignPopupViewModel);
        popup.Call(DesignPopup.Get(), &::AssetDetails::Show, &Design::Product);
        popup.Picture(TextureProductThumbnail, &Design::Product, &DB::Product::GetThumbnail);
        popup.Text(DesignCostLabel, &Design::DesignCost);
        popup.Call(this, &OrderView::OnDiscountVideoChanged, &Design::UpdateByDiscountVideo);
        popup.SpriteName(DesignCostCurrencySprite, &Design::DesignCostCurrency);
        popup.Text(DiscountVideoButtonLabel, &Design::DiscountVideoText);
        popup.Active(DiscountVideoButton, &Design::DiscountVideoText).WithConversion(Converters::NotEqualTo, "");
        popup.Click(DiscountVideoButton, &Design::PlayDiscountVideoCommand);
    }

    /// A design price cut by a video shows in the theme's mint, over the button's white text.
    void OnDiscountVideoChanged(bool isCut)
    {
        // Only a cut price is written here. Otherwise the text stays as the `DesignCost` binding
        // left it, and just the colour goes back to white.
        if (isCut)
            DesignCostLabel->SetText(std::to_string(ViewModel()->DesignPopupViewModel->DesignCost.Get()));
        DesignCostLabel->SetColor(isCut ? Ui::Theme::ColorOf("mint") : Color::White);
    }

    void ShowTab(Order::PanelTypeEnum chosen)
    {
        for (std::size_t tab = 0; tab < Tabs.size(); ++tab)
            Tabs[tab]->GetComponent<Ui::Widget>()->SetOn(tab == static_cast<std::size_t>(chosen));
        // Just one of the two strips is active at a time: brands for the `BRANDS` tab, categories
        // for the other four.
        CategoryCollectionView->GetObject()->SetActive(chosen != Order::PanelTypeEnum::BRANDS);
        BrandCollectionView->GetObject()->SetActive(chosen == Order::PanelTypeEnum::BRANDS);
        GroupScrollView->ResetPosition();
    }

    void ShowProducts()
    {
        AssetList->Show(ViewModel()->AssetPanel);
        // Counted after `Show`, so that the notice goes by the new list and not by the one before
        // it.
        NothingFound->SetActive(AssetList->ItemCount() == 0);
    }

    /// Once the list has settled, its line goes to the top of the view; a moment later the product is selected. Each
    /// request runs on its own and reads the newest index when it resumes, so the grid ends at the last one asked for.
    void ScrollToIndex(int index)
    {
        // The view model sets -1 to withdraw a request, and that change arrives here too.
        if (index < 0)
            return;
        CallLater(ScrollDelaySeconds, [this] {
            // With two requests in quick succession, say 4 and then 9, the first to wake already
            // reads 9. Once a selection has put the index back to -1, a later wake finds a
            // negative target and leaves the grid where it is.
            const int target = ViewModel()->SetContentIndex;
            if (AssetList->ItemCount() != 0 && target >= 0)
                AssetList->ScrollTo(target);
            // Called even when nothing was scrolled, since it is what clears the index. The
            // selection comes 0.4 + 0.2 = 0.6 seconds after the request.
            CallLater(SelectDelaySeconds, [this] { ViewModel()->OnFinishScrollToIndex(); });
        });
    }

    static constexpr float ScrollDelaySeconds = 0.4f, SelectDelaySeconds = 0.2f;

    /// A kind of its own sorts ascending or, in any other direction, descending; a kind that the grid does not sort
    /// by sorts by time, newest first.
    static AssetSortOrder OrderFor(SortType type, SortOrder direction)
    {
        // Counts on the numbering of `AssetSortOrder`: time starts at 0, cost at 2 and level at 8,
        // with descending one above ascending. Cost descending is thus 2 + 1 = 3. Renumbering that
        // enum would silently change the sort.
        const int down = direction == SortOrder::Ascending ? 0 : 1;
        switch (type) {
        case SortType::Time: return static_cast<AssetSortOrder>(down);
        case SortType::Cost: return static_cast<AssetSortOrder>(2 + down);
        case SortType::Level: return static_cast<AssetSortOrder>(8 + down);
        case SortType::Recent: return AssetSortOrder::RecentDescending;
        default: return AssetSortOrder::TimeDescending;
        }
    }

    void Sort(SortType type, SortOrder direction)
    {
        ViewModel()->AssetPanel->SortAssetsCommand.Execute(OrderFor(type, direction));
    }

    /// Each time the screen shows, the level button points down, its first way, until the level is chosen.
    void OnEnable() override
    {
        BaseViewController<OrderViewModel>::OnEnable();
        if (!ViewModel())
            return;
        // The one place where the flag can go back to false. While the screen stays shown,
        // `MarkSortOrder` can only raise it.
        _isLevelChosen = IsByLevel(ViewModel()->AssetPanel->AssetSortOrder);
        PointLevelDown();
    }

    void MarkSortOrder(AssetSortOrder order)
    {
        ::MarkSortOrder(SortChoices, SortButtons, order);
        // Once raised, the flag stays up when another kind is chosen, so the level button then
        // keeps the direction it was last given. Pointing it down comes after the shared marking,
        // to have the last word.
        _isLevelChosen = _isLevelChosen || IsByLevel(order);
        PointLevelDown();
    }

    static bool IsByLevel(AssetSortOrder order)
    {
        return order == AssetSortOrder::LevelAscending || order == AssetSortOrder::LevelDescending;
    }

    void PointLevelDown()
    {
        if (_isLevelChosen)
            return;
        for (const auto& button : SortButtons)
            if (button && button->SortType == SortType::Level)
                button->SetSortOrder(SortOrder::Descending);
    }

    // Whether the grid has been sorted by level since the screen was last shown.
    bool _isLevelChosen = false;

    void ShowDetails(const Ptr<DB::Product>& product)
    {
        // Shown for null as well, which is how closed details reach the widget. The price below
        // needs a product, hence the return after it.
        AssetDetails->Show(product);
        if (!product)
            return;
        // The same calculation that `OrderViewModel::OrderAsset` charges by, so label and charge
        // agree. It is read once, when the details open.
        const Price price = ProductFacts::OrderPrice(*product);
        PriceLabel->SetText(std::to_string(price.Amount));
        PriceLabel->SetColor(product->DiscountVideo > 0 ? Ui::Theme::ColorOf("mint") : Color::White);
        CurrencyIcon->SetSpriteName(price.SpriteName());
        // Any other is shown by the close-up camera.
        PreviewOrderAssetTexture->GetObject()->SetActive(product->ItemId < 1 && product->PropsId < 1);
    }
};

// Lists all the public handles of the class, in two groups. A handle added to the class belongs
// here too.
DESCRIBE(OrderView)
{
    Base<BaseViewController<OrderViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/NewOrderView"));
    FIELDS(Tabs, DoneButton, SortButton, SortFilterCloseButton, FilterButton, FilteredDot, SortFilterGroup,
           NothingFound, SortButtons, CategoryCollectionView, BrandCollectionView, GroupScrollView, AssetList);
    FIELDS(AssetDetails, DesignPopup, Dismiss, OrderButton, StockDirectlyButton, DesignButton, DiscountVideoButton,
           PreviewOrderAssetTexture, TextureProductThumbnail, PriceLabel, DesignCostLabel, DiscountVideoButtonLabel,
           CurrencyIcon, DesignCostCurrencySprite);
}
