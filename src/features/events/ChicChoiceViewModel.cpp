/*
 * Builds what the bundle shop shows out of the service's active list and passes purchases on to
 * the service. Init watches for purchases and builds the tabs; selecting a tab then builds either
 * a set with its parts or columns of cells, whose commands open a detail or buy. Prices arrive
 * later through callbacks that write into the bound properties. _lastSelectCCT and _lastTabCount
 * remember what was last built and decide whether a selection or a purchase leads to a rebuild.
 * The service is fetched anew for each use and may be null, in which case methods return early or
 * build empty lists.
 */
#include "features/events/ChicChoiceViewModel.h"

#include "controller/GameController.h"
#include "data/economy/ChicChoice.h"
#include "data/economy/ChicChoiceContent.h"
#include "data/economy/ChicChoiceTab.h"
#include "data/user/UserChicChoice.h"
#include "features/events/ChicChoiceDetailView.h"
#include "features/events/ChicChoiceService.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/LoadingView.h"
#include "ui/framework/light/UIViewController.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/IStatusBar.h"

using Reward = SeasonPass::RewardType;

namespace {

/// Bought at least once: a part of a set that can be bought again no longer counts among those left to buy.
bool IsPurchased(const DB::ChicChoice& choice)
{
    // The player may have no row for this bundle, which counts as not bought.
    const auto row = choice.UserChicChoice();
    return row && row->IsPurchased;
}

// Gives the sprite name for a reward that is not an item; a type without a case of its own falls
// back to "gift".
std::string SpriteOf(Reward type)
{
    switch (type) {
    case Reward::Cash: return "coin";
    case Reward::Gem: return "gem";
    case Reward::Ticket: return "ticket";
    case Reward::Booster: return "flash";
    default: return "gift";
    }
}

}

ChicChoiceContentElementViewModel::ChicChoiceContentElementViewModel(const DB::ChicChoiceContent& content)
{
    // Exactly one branch runs, so Thumbnail and SpriteName are never both filled; the view relies
    // on that to show one image.
    if (content.IsItemType()) {
        Thumbnail = content.Thumbnail();
        Name = content.DisplayName();
        // An amount of 3 gives "x3" and an amount of 1 gives no text. A currency below always
        // shows its bare number, even 1.
        AmountText = content.Amount > 1 ? fmt::format("x{}", content.Amount) : "";
    } else {
        SpriteName = SpriteOf(content.RewardType());
        AmountText = fmt::format("{}", content.Amount);
    }
}

ChicChoiceElementViewModel::ChicChoiceElementViewModel(Ptr<DB::ChicChoice> choice,
                                                       std::function<void(const Ptr<ChicChoiceElementViewModel>&)> open,
                                                       std::function<void(const Ptr<ChicChoiceElementViewModel>&)> buy)
    : Choice(std::move(choice)), _open(std::move(open)), _buy(std::move(buy))
{
    Title = Choice->Title;
    // A bundle of one thing shows that thing's thumbnail: a currency's is the name of its sprite.
    Image = Choice->ImagePath();
    Offer = Choice->Offer;
    Discount = Choice->Discount;
    // Taken from the SKU and not from the price text, so the right buy button can be chosen before
    // the store has answered.
    HasDisplayPrice = !Choice->DisplaySku.empty();
    ItemCountText = Choice->ItemCount > 1 ? Choice->ItemCountText() : "";
    // The price is the store's, in the player's own currency; it shows once the store has told it.
    std::vector<Ptr<ChicChoiceContentElementViewModel>> contents;
    for (const auto& content : Choice->ChicChoiceChicChoiceContents())
        contents.push_back(New<ChicChoiceContentElementViewModel>(*content));
    Contents.Reset(std::move(contents));
    // Fills the time at once, so that the cell does not wait for the next tick to show it.
    RefreshTimeLeft();
}

// Settles which layout the cell uses and the texts that depend on it. The order counts: IsCurrency
// reads IsSingleItem, and the texts after it read IsCurrency.
void ChicChoiceElementViewModel::SetSize(ChicChoiceSize size)
{
    _size = size;
    IsSingleItem = size == ChicChoiceSize::SingleItem;
    const auto contents = Choice->ChicChoiceChicChoiceContents();
    const auto first = contents.empty() ? nullptr : contents.front();
    // False for a deal, whatever it holds, and for a bundle without contents. When it is true,
    // first is not null, and the two lines below depend on that to read from it.
    IsCurrency = IsSingleItem.Get() && first && !first->IsItemType();
    SingleCurrencyTitle = IsCurrency.Get() ? fmt::format("{}", first->Amount) : "";
    ExtraText = IsCurrency.Get() ? first->ExtraText() : "";
    // A currency's amount heads its cell in the place of the title, which is the offer's line.
    SingleTitle = IsCurrency.Get() ? "" : Title.Get();
}

// Heads a part of a set by what it holds: an item by its category, a currency by its amount. It
// must run after SetSize, which writes SingleTitle too; a bundle without contents keeps the title
// from there.
void ChicChoiceElementViewModel::TitleByContent()
{
    const auto contents = Choice->ChicChoiceChicChoiceContents();
    if (contents.empty())
        return;
    const auto& first = contents.front();
    SingleTitle = first->IsItemType() ? first->CategoryName() : fmt::format("{}", first->Amount);
}

void ChicChoiceElementViewModel::RefreshTimeLeft()
{
    // A negative Duration means that no time is shown; 0 and above go through the bundle's own
    // text.
    TimeLeft = Choice->Duration < 0 ? "" : Choice->TimeLeftText();
}

Ptr<ChicChoiceService> ChicChoiceViewModel::Service() const
{
    const auto game = GameController::Instance();
    return game ? game->ChicChoiceService : nullptr;
}

void ChicChoiceViewModel::Init(Parameters)
{
    const auto game = GameController::Instance();
    // The screen shows the coins and gems itself.
    if (game && game->StatusBar())
        game->StatusBar()->SwitchStatusBar(false);
    // The bundles on offer are read again only when a purchase is told.
    if (const auto service = Service())
        _purchased = service->Watch("PurchasedChicChoice", Weak(this, [this] {
                                        // The service is fetched again when the purchase is told,
                                        // not captured, and a missing one ends the callback
                                        // quietly.
                                        if (const auto bought = Service())
                                            OnPurchasedChicChoice(bought->PurchasedChicChoice);
                                    }));
    InitTabList();
}

// Lists the tabs that have at least one bundle without a parent, each once, in the order of their
// best TabPriority. Bundles of tab 6 with priority 2, tab 1 with priority 1 and tab 6 with
// priority 3 give 1, 6. A child bundle alone does not bring up a tab.
std::vector<int> ChicChoiceViewModel::TabIds() const
{
    std::vector<int> ids;
    if (const auto service = Service()) {
        auto tops =
            Filter(service->ActiveChicChoiceList(), [](const auto& choice) { return choice->ParentChicChoiceId == 0; });
        // The stable sort keeps bundles of equal priority in the order of the active list.
        std::ranges::stable_sort(tops, {}, &DB::ChicChoice::TabPriority);
        for (const auto& choice : tops)
            if (!Contains(ids, choice->ChicChoiceTabId))
                ids.push_back(choice->ChicChoiceTabId);
    }
    return ids;
}

void ChicChoiceViewModel::OnPurchasedChicChoice(const Ptr<DB::ChicChoice>& choice)
{
    if (!choice)
        return;
    // A purchase that takes a tab away, or brings one, builds the tabs anew from the first (or the main menu's).
    if (static_cast<int>(TabIds().size()) != _lastTabCount)
        return InitTabList();
    // The reload is forced because the tab of the purchase is often the one on show, and selecting
    // that again would otherwise do nothing. A bundle that can be bought again stays as it is, so
    // nothing is rebuilt for it.
    if (!choice->RepeatPurchase)
        OnChicChoiceTagElementSelected(choice->ChicChoiceTabId, true);
}

void ChicChoiceViewModel::InitTabList()
{
    const auto service = Service();
    if (!service)
        return;
    // The tabs stand in the order that the table gives them.
    const auto tabs = UserDataService()->GetChicChoiceTabIEnumerable(TabIds());
    std::vector<Ptr<ChicChoiceTagElementViewModel>> cells;
    for (const auto& tab : tabs) {
        auto cell = New<ChicChoiceTagElementViewModel>();
        cell->CCT = tab;
        cell->TabId = tab->ChicChoiceTabId;
        cell->Title = tab->Title;
        cell->Icon = tab->ImagePath();
        cell->SelectIcon = tab->SelectImagePath();
        // Asks for the tab without forcing a reload, so a toggle that merely confirms the current
        // selection changes nothing.
        cell->OnSelect = Weak(this, [this](const Ptr<ChicChoiceTagElementViewModel>& tab) {
            OnChicChoiceTagElementSelected(tab->TabId);
        });
        cells.push_back(cell);
    }
    ChicChoiceTagElementVMList.Reset(std::move(cells));
    // Kept for OnPurchasedChicChoice, which compares it with the number of tabs on offer after a
    // purchase.
    _lastTabCount = ChicChoiceTagElementVMList.Count();
    const auto indicated = service->IndicatedChoice();
    const bool indicatedShown = indicated && std::ranges::any_of(ChicChoiceTagElementVMList, [&](const auto& tab) {
                                    return tab->TabId == indicated->ChicChoiceTabId;
                                });
    // The main menu's bundle decides the first tab if its tab is among the cells; otherwise the
    // first cell does. With no tabs the target is 0.
    const int target = indicatedShown
                           ? indicated->ChicChoiceTabId
                           : (ChicChoiceTagElementVMList.IsEmpty() ? 0 : ChicChoiceTagElementVMList[0]->TabId);
    // The tab chosen now is built afresh even when it was the last selected: its bundles may have changed.
    OnChicChoiceTagElementSelected(target, target == _lastSelectCCT);
}

// Shows one tab: marks it, drops the open detail, gathers its bundles and builds either a set or
// packed columns. Whichever of the two is not used is emptied, so nothing of the previous tab
// stays behind.
void ChicChoiceViewModel::OnChicChoiceTagElementSelected(int tabId, bool forceReload)
{
    if (tabId == _lastSelectCCT && !forceReload)
        return;
    // Stored before the tabs are marked, because marking one can lead back here through its
    // toggle; the check above then finds the tab already selected and stops.
    _lastSelectCCT = tabId;
    SelectedTab = tabId;
    for (const auto& tab : ChicChoiceTagElementVMList)
        tab->IsSelected = tab->TabId == tabId;
    Detail = nullptr;
    const auto service = Service();
    std::vector<Ptr<DB::ChicChoice>> choices;
    if (service)
        for (const auto& choice : service->ActiveChicChoiceList())
            if (choice->ChicChoiceTabId == tabId)
                choices.push_back(choice);
    // Bundles with the same Order keep the order in which the service lists them.
    std::ranges::stable_sort(choices, {}, &DB::ChicChoice::Order);
    // A tab that offers a set shows it whole, with its parts.
    const auto sets = Filter(choices, [](const auto& choice) { return !choice->ChicChoiceChildList().empty(); });
    // Of several sets in one tab, the first by Order is shown and the others are only reported in
    // the log.
    const auto set = sets.empty() ? nullptr : sets.front();
    if (sets.size() > 1) {
        const auto tab =
            FirstOrDefault(ChicChoiceTagElementVMList, [&](const auto& each) { return each->TabId == tabId; });
        Log::Warning("Tab {} more than 1 Choice, you may want to check.", tab ? tab->Title.Get() : std::string());
    }
    // Called with null as well: that clears the previous tab's set and brings the packed list
    // back.
    ShowSet(set);
    if (set)
        Log::Info("ChicChoiceBundleElementVMList count: {0}", ChicChoiceBundleElementVMList.Count());
    std::vector<Ptr<ChicChoiceElementViewModel>> cells;
    std::vector<Ptr<ChicChoicePackViewModel>> packs;
    if (!set)
        for (const auto& choice : choices) {
            auto cell = MakeCell(choice);
            // Both conditions are needed: a bundle with an ItemCount of 1 but two contents is
            // still drawn as a deal.
            const bool single = choice->ItemCount <= 1 && choice->ChicChoiceChicChoiceContents().size() < 2;
            cell->SetSize(single ? ChicChoiceSize::SingleItem : ChicChoiceSize::Deal);
            // Two single cells share a column; a deal has one of its own.
            if (single && !packs.empty() && packs.back()->HasRoomLeft.Get()) {
                // Only the last column is ever filled up, which keeps the bundles in order.
                // Singles A and B, deal D and single E give the columns A+B, D, E; with A, D, B
                // each stands alone.
                packs.back()->Second = cell;
                packs.back()->HasRoomLeft = false;
            } else {
                auto pack = New<ChicChoicePackViewModel>();
                pack->First = cell;
                // Only a single cell leaves room below it, so a deal's column is closed from the
                // start.
                pack->HasRoomLeft = single;
                packs.push_back(pack);
            }
            cells.push_back(cell);
        }
    ChicChoiceElementVMList.Reset(std::move(cells));
    ChicChoicePackVMList.Reset(std::move(packs));
    // Told after both lists are replaced, so that the fade runs over the new cells. A set or an
    // empty tab has no columns and starts no fade.
    if (!ChicChoicePackVMList.IsEmpty())
        ChicChoiceElementPackedAdapterAnimation.Notify();
    // The first time that the main menu's bundle is on show, its detail opens by itself.
    if (_showDetailOnce && !forceReload && service)
        if (const auto indicated = service->IndicatedChoice())
            for (const auto& cell : ChicChoiceElementVMList)
                if (cell->Choice->ChicChoiceId == indicated->ChicChoiceId) {
                    // Cleared only when the bundle is found among the cells, so a tab without it
                    // leaves the chance to a later selection. Forced reloads, such as those after
                    // a purchase, do not open the detail.
                    _showDetailOnce = false;
                    Open(cell);
                }
}

Ptr<ChicChoiceElementViewModel> ChicChoiceViewModel::MakeCell(const Ptr<DB::ChicChoice>& choice)
{
    auto cell = New<ChicChoiceElementViewModel>(choice, Weak(this, &ChicChoiceViewModel::Open),
                                                Weak(this, &ChicChoiceViewModel::Buy));
    const auto row = choice->UserChicChoice();
    // A bundle that can be bought again never counts as bought here, so its buy button stays.
    cell->IsBought = row && row->IsPurchased && !choice->RepeatPurchase;
    AskPrices(cell);
    return cell;
}

void ChicChoiceViewModel::AskPrices(const Ptr<ChicChoiceElementViewModel>& cell)
{
    const auto service = Service();
    if (!service)
        return;
    // The answer may come after the tab has been left. The weak pointer does not keep the cell
    // alive for it, and a price for a cell that is gone is dropped.
    const WeakPtr<ChicChoiceElementViewModel> weak = cell;
    // The store may answer at once, before the cell is in its list.
    if (!cell->Choice->Sku.empty())
        service->GetSkuPrice(cell->Choice->Sku, [weak](const std::string& price) {
            if (const auto shown = weak.lock())
                shown->PriceText = price;
        });
    if (!cell->Choice->DisplaySku.empty())
        service->GetSkuPrice(cell->Choice->DisplaySku, [weak](const std::string& price) {
            if (const auto shown = weak.lock())
                shown->DisplayPriceText = price;
        });
}

// Asks for the prices of the set on show and writes them to the screen's own properties. It reads
// TargetCC, so that must be set first.
void ChicChoiceViewModel::UpdateTargetChicChoicePrice()
{
    const auto target = TargetCC.Get();
    const auto service = Service();
    if (!target || !service)
        return;
    const auto& set = *target->Choice;
    if (!set.Sku.empty())
        service->GetSkuPrice(set.Sku, Weak(this, [this](const std::string& price) { ActualPriceText = price; }));
    if (!set.DisplaySku.empty())
        service->GetSkuPrice(set.DisplaySku,
                             Weak(this, [this](const std::string& price) { DisplayPriceText = price; }));
}

// Builds the set's parts, its counters and the cell that stands for the set as a whole. With null
// the parts are emptied, the counters are 0 and TargetCC becomes none.
void ChicChoiceViewModel::ShowSet(const Ptr<DB::ChicChoice>& set)
{
    std::vector<Ptr<ChicChoiceElementViewModel>> parts;
    int left = 0;
    if (set)
        for (const auto& child : set->ChicChoiceChildList()) {
            auto cell = MakeCell(child);
            cell->SetSize(ChicChoiceSize::SingleItem);
            cell->TitleByContent();
            // Of three parts with one already bought, left ends at 2 and the text reads "2 Items".
            left += IsPurchased(*child) ? 0 : 1;
            parts.push_back(cell);
        }
    ChicChoiceBundleElementVMList.Reset(std::move(parts));
    ItemCount = left;
    ItemCountText = fmt::format("{} {}", left, "Items");
    // Only gems are taken from the bonus reward; without any the value is 0 and the view hides the
    // bonus.
    BonusGems = set ? set->BonusReward().ValueOr(SeasonPass::RewardType::Gem, 0) : 0;
    // The set's own prices are the screen's, asked for below.
    Ptr<ChicChoiceElementViewModel> target;
    if (set) {
        target = New<ChicChoiceElementViewModel>(set, Weak(this, &ChicChoiceViewModel::Open),
                                                 Weak(this, &ChicChoiceViewModel::Buy));
        const auto row = set->UserChicChoice();
        target->IsBought = row && row->IsPurchased && !set->RepeatPurchase;
    }
    // A set is owned only with none of its parts left to buy: until then it can still be bought whole.
    if (target)
        target->IsBought = target->IsBought.Get() && left == 0;
    // Set only after the parts, the count and IsBought are ready, so that the bindings it wakes
    // see a finished cell.
    TargetCC = target;
    UpdateTargetChicChoicePrice();
}

// Remembers the cell as the open detail and shows it; a null cell only clears the detail.
void ChicChoiceViewModel::Open(const Ptr<ChicChoiceElementViewModel>& cell)
{
    Detail = cell;
    if (cell)
        ChicChoiceDetailView::Show(cell->Choice, Self(this));
}

// Brings the ownership marks up to date after a purchase without building new cells, so the lists
// on screen stay in place.
void ChicChoiceViewModel::UpdateChicChoiceElementViewModelList()
{
    Detail = nullptr;
    const auto owned = [](const ChicChoiceElementViewModel& cell) {
        const auto row = cell.Choice->UserChicChoice();
        // Stricter than IsPurchased, which ignores RepeatPurchase. In a set of two bought parts,
        // one of them repeatable, left is 0 and yet the repeatable part can still be bought.
        return row && row->IsPurchased && !cell.Choice->RepeatPurchase;
    };
    if (const auto set = TargetCC.Get()) {
        int left = 0;
        for (const auto& part : ChicChoiceBundleElementVMList) {
            part->IsBought = owned(*part);
            left += IsPurchased(*part->Choice) ? 0 : 1;
        }
        ItemCount = left;
        ItemCountText = fmt::format("{} {}", left, "Items");
        BonusGems = set->Choice->BonusReward().ValueOr(SeasonPass::RewardType::Gem, 0);
        set->IsBought = owned(*set) && left == 0;
        // A tab that shows a set has no packed cells, so there is nothing further to mark.
        return;
    }
    for (const auto& cell : ChicChoiceElementVMList)
        cell->IsBought = owned(*cell);
}

void ChicChoiceViewModel::Buy(const Ptr<ChicChoiceElementViewModel>& cell)
{
    const auto service = Service();
    if (!service || !cell)
        return;
    // Shown before the store is asked, so that even an answer that comes at once finds the icon
    // there to close.
    ShowLoadingIcon();
    service->OnPressBuy(cell->Choice, Weak(this, [this](bool bought) {
                            // Closed on failure too; otherwise a purchase that did not go through
                            // would leave the waiting view over the screen.
                            CloseLoadingIcon();
                            if (bought)
                                UpdateChicChoiceElementViewModelList();
                        }));
}

// Without an overlay layer nothing is shown, and the purchase goes on all the same.
void ChicChoiceViewModel::ShowLoadingIcon()
{
    // The light framework's waiting view, over everything, while the store is asked.
    if (newframework::UIViewController::GetLayer(newframework::UILayer::Overlay))
        newframework::UIViewController::Instance()->LoadView<LoadingView, LoadingViewModel>();
}

// Checks for the same layer as ShowLoadingIcon and closes all the waiting views of this type, not
// just the latest.
void ChicChoiceViewModel::CloseLoadingIcon()
{
    if (newframework::UIViewController::GetLayer(newframework::UILayer::Overlay))
        newframework::UIViewController::Instance()->CloseAllView<LoadingView>();
}

void ChicChoiceViewModel::RefreshTimeLeft()
{
    // The set on show keeps the time that it had when it was shown.
    for (const auto& cell : ChicChoiceElementVMList)
        cell->RefreshTimeLeft();
}

// Gives back the status bar that Init switched off, then reports to the opener before the base
// class disposes of the rest.
void ChicChoiceViewModel::Dispose()
{
    const auto game = GameController::Instance();
    if (game && game->StatusBar())
        game->StatusBar()->SwitchStatusBar(true);
    ReportToOpener();
    BaseViewModel::Dispose();
}

DESCRIBE(ChicChoiceContentElementViewModel)
{
    Base<BaseViewModel>();
    FIELDS(Thumbnail, SpriteName, AmountText, Name);
}

DESCRIBE(ChicChoiceElementViewModel)
{
    Base<BaseViewModel>();
    FIELDS(Title, Image, PriceText, DisplayPriceText, HasDisplayPrice, Discount, ItemCountText, IsSingleItem,
           IsCurrency, SingleCurrencyTitle, SingleTitle, ExtraText, TimeLeft, Offer, IsBought, Contents, OpenCommand,
           BuyCommand);
    // Registered as an accessor because it is computed from the object and not stored; the bundle
    // cell binds its nested view through it.
    Accessor("Itself", &ChicChoiceElementViewModel::Itself);
}

DESCRIBE(ChicChoicePackViewModel)
{
    Base<BaseViewModel>();
    FIELDS(First, Second, HasRoomLeft);
}

DESCRIBE(ChicChoiceTagElementViewModel)
{
    Base<BaseViewModel>();
    FIELDS(Title, Icon, SelectIcon, IsSelected);
    METHODS(OnToggle);
}

DESCRIBE(ChicChoiceViewModel)
{
    Base<BaseViewModel>();
    FIELDS(Detail, TargetCC, ItemCount, ItemCountText, BonusGems, ActualPriceText, DisplayPriceText, SelectedTab,
           ChicChoiceElementPackedAdapterAnimation);
}
