#include "menu/MainMenuViewModel.h"

#include "controller/GameController.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Product.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/user/UserData.h"
#include "features/build/DecorateViewModel.h"
#include "features/build/MultiBoutiquesPanelViewModel.h"
#include "features/contests/ContestIndicatorViewModel.h"
#include "features/contests/ContestRequirementGoParameter.h"
#include "features/contests/ContestViewModel.h"
#include "features/dressup/DressupViewModel.h"
#include "features/events/MysteryService.h"
#include "features/orders/OrderViewModel.h"
#include "features/orders/SlotPanelViewModel.h"
#include "features/quests/QuestService.h"
#include "features/settings/SettingsViewModel.h"
#include "features/settings/popups/BuyCapacityPopupViewModel.h"
#include "features/store/SpecialDealService.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "foundation/time/GameTime.h"
#include "kits/binding/ServiceContainer.h"
#include "menu/statusbar/StatusBarViewModel.h"
#include "net/NetworkStatus.h"
#include "player/UserDataService.h"
#include "runtime/time/Clock.h"
#include "services/analytics/TenjinService.h"
#include "services/analytics/UserStatLogger.h"
#include "services/platform/QoxaGooglePlayGameServices.h"
#include "simulation/CharacterService.h"
#include "simulation/StaffCharacter.h"
#include "social/QoxaCrossPromoService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/framework/light/BaseView.h"
#include "ui/framework/light/UIViewController.h"
#include "ui/framework/presenters/BnxModalNavSupportVantorViewPresenter.h"
#include "ui/framework/viewkit/UIViewController.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/ScreenLookup.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureService.h"
#include "world/list/FurnitureListView.h"

using Vessa::GameTime;
using Vessa::Net::NetworkStatus;
using namespace Korrin::Services;
using Vessa::Threading::UIThreadDispatcher;

namespace {

GameController& Game()
{
    return *GameController::Instance();
}

}

void MainMenuViewModel::PauseGame()
{
    IsPaused = true;
    const auto player = UserDataService();
    player->SaveGameTime();
    WriteTimeLog("Pause");
    Game().EnableGameTick(false);
    const auto stats = player->UserStatLogger();
    stats->SessionTime.Stop();
    stats->TotalSessionTime = stats->TotalSessionTimeRunTime();
    stats->SessionTime.Reset();
    if (const auto preferences = Vessa::IO::Preferences::Instance())
        preferences->Save();
}

void MainMenuViewModel::ResumeGame()
{
    IsPaused = false;
    const auto player = UserDataService();
    const auto user = player->UserData();
    player->UserStatLogger()->SessionTime.Start();
    GameTime::Calculate(user->GameTime, user->SignOutTime, Clock::SteadyUtcNow());
    auto& game = Game();
    // The time away and what it sold reach the save in one commit.
    AwaySales sales;
    player->Atomically([&] {
        player->OfflineGameCalculations(GameTime::CurrentGameTime(), GameTime::ElapsedOfflineGameTime());
        WriteTimeLog("resume");
        // No report follows in the first session, so the coins are paid now rather than lost at quit.
        sales = SellWhileAway(isFirstLaunch);
    });

    if (const auto furniture = game.FurnitureService) {
        UIThreadDispatcher::Instance()->EnqueueOnMainThread([] { UserDataService::Instance()->SaveGameTime(); });
        if (!isFirstLaunch)
            ShowReturnPopups(sales.Coins, sales.Seconds, false);
        if (game.MysteryService && game.MysteryService->IsUnlockFirstItem())
            CheckAndShowMysteryPanel(false);
    }
    // The deals' lists are the tick's and the screens' too, so this stays on the main thread.
    if (game.SpecialDealService)
        UIThreadDispatcher::Instance()->EnqueueOnMainThread([] {
            if (const auto deals = GameController::Instance()->SpecialDealService)
                deals->OnStartSession();
        });

    for (const Action& step : std::exchange(_onResume, {}))
        step();
    if (std::exchange(_skippedTurn, false) && _state == MainState::Popup)
        DoPopupTurn();
}

bool MainMenuViewModel::HasTabScreen(int tabIndex) const
{
    switch (tabIndex) {
    case OrderTab: return HasScreen<::OrderViewModel>();
    case DecorateTab: return HasScreen<::DecorateViewModel>();
    case DressupTab: return HasScreen<::DressupViewModel>();
    case ContestTab: return HasScreen<::ContestViewModel>();
    case MapTab: return HasScreen<::MultiBoutiquesPanelViewModel>();
    default: return false;
    }
}

void MainMenuViewModel::SelectTab(int tabIndex)
{
    static constexpr MainState States[] = {MainState::Order, MainState::Decorate, MainState::DressUpStaff,
                                           MainState::Contest, MainState::Map};
    if (tabIndex < 0 || tabIndex > MapTab || tabIndex == DressupTab || _state == States[tabIndex])
        return;
    if (!HasTabScreen(tabIndex)) {
        ShowAlert(AlertFactory::CreateComingSoonAlert());
        return;
    }
    const auto states = StateService::Instance();
    switch (tabIndex) {
    case OrderTab: states->GoToOrderState(0, 0, 0); break;
    case DecorateTab: states->GoToDecorateState(0, 0, 0, 0, false, false); break;
    case ContestTab: states->GoToContestState(0, false); break;
    case MapTab: states->GoToMapState(); break;
    default: break;
    }
}

void MainMenuViewModel::ShowDressupView()
{
    if (!HasTabScreen(DressupTab)) {
        ShowAlert(AlertFactory::CreateComingSoonAlert());
        return;
    }
    const auto player = UserDataService();
    const auto staff = Game().CharacterService->GetStaffByCharacterId(PlayerCharacterId);
    if (!player->DailySpecialItems().empty() && player->IsWaitingToShowDailyDressupPanelForToday())
        StateService::Instance()->GoToDailySpecialDressupStaffState(staff);
    else
        StateService::Instance()->GoToFashionDressUpStaffState(staff, 0, 0, 0);
}

void MainMenuViewModel::ShowQuests()
{
    auto& game = Game();
    // The quest panel's screen belongs to the quests; until it is in the game the button answers as for any other.
    if (!game.QuestService() || !HasScreenNamed("QuestPanelView")) {
        ShowAlert(AlertFactory::CreateComingSoonAlert());
        return;
    }
    game.QuestService()->ShowNewQuestIndicator = false;
    game.QueuePopupService->EnqueuePopupState(QueuePopupState::QuestPanelShow);
    if (_state != MainState::Popup)
        StateService::Instance()->GoToPopupState();
}

void MainMenuViewModel::ShowSettings()
{
    auto& game = Game();
    SlotPanel->IsShow = false;
    game.IsSettingPanelShowing = true;
    game.CharacterService->HideCharacters();
    ShowViewModel<SettingsViewModel>();
}

void MainMenuViewModel::ShowProfile()
{
    if (!NetworkStatus::HaveNetwork()) {
        ShowAlert(AlertFactory::CreateNetworkProblemAlert(""));
        return;
    }
    Game().QueuePopupService->EnqueuePopupState(QueuePopupState::Profile);
    StatusBar->ChatCloseCommand.Execute(true);
    StateService::Instance()->GoToPopupState();
}

void MainMenuViewModel::ShowHireStaff()
{
    ShowAlert(AlertFactory::CreateComingSoonAlert());
}

void MainMenuViewModel::ResetCrossPromo()
{
    const auto crossPromo = ServiceContainer::TryResolve<Korrin::Services::QoxaCrossPromoService>();
    if (!crossPromo)
        return;
    crossPromo->ResetCrossPromo(Weak(this, [this] { ShowAlert(AlertFactory::CreateCrossPromoteResetedAlert()); }));
}

void MainMenuViewModel::ShowContestComingSoon()
{
    ShowAlert(AlertFactory::CreateComingSoonAlert());
}

void MainMenuViewModel::HiddenConestIndicatorViewModel()
{
    if (StatusBar && StatusBar->ContestIndicatorViewModel)
        StatusBar->ContestIndicatorViewModel->UpdateCanShow(false);
}

void MainMenuViewModel::ShowConestIndicatorViewModel()
{
    if (StatusBar && StatusBar->ContestIndicatorViewModel)
        StatusBar->ContestIndicatorViewModel->UpdateCanShow(true);
}

Routine MainMenuViewModel::ShowSorryResetAlert(Action confirmed)
{
    co_yield EndOfFrame{};
    ShowAlert(AlertFactory::CreateSorryResetAlert(), std::move(confirmed));
}

Routine MainMenuViewModel::AutoSignInGooglePlay()
{
    co_yield EndOfFrame{};
    if (const auto& game = Game(); game.CanTryGoogleLogin() && game.QoxaGooglePlayGameServices)
        game.QoxaGooglePlayGameServices->AutoSignInGooglePlay();
}

void MainMenuViewModel::ShowDealCollectorPanel()
{
    Game().QueuePopupService->EnqueuePopupState(QueuePopupState::DealCollectorPanelNoStamping);
    if (_state != MainState::Popup)
        StateService::Instance()->GoToPopupState();
    TenjinService::SendEvent(fmt::format("click_deal_collector_icon_lv{}", UserDataService()->UserData()->UserLevel));
}

void MainMenuViewModel::ShowGoogle()
{
    Game().QueuePopupService->EnqueuePopupState(QueuePopupState::GooglePanelShow);
    if (_state != MainState::Popup)
        StateService::Instance()->GoToPopupState();
}

namespace {

// A modal screen stands over every tab's screen, such as the store opened from Decorate for want of gems; it is the
// one the player sees, so the back key closes it before anything under it.
bool AModalScreenShows()
{
    using Corvane::Bindwell::Vantor::Views::Presenters::BnxModalNavSupportVantorViewPresenter;
    using Corvane::Bindwell::Vantor::Views::Presenters::IBnxVantorViewPresenter;
    const auto presenter = ServiceContainer::TryResolve<IBnxVantorViewPresenter>();
    const auto modal = dynamic_cast<const BnxModalNavSupportVantorViewPresenter*>(presenter.get());
    return modal && modal->CurrentModalViewController();
}

}

void MainMenuViewModel::AndroidBack()
{
    // The panel or popup drawn over everything takes the key first, whatever opened it: a light view, an alert
    // among them, presses its own close button, or keeps the key when it shows none.
    if (const auto top = newframework::UIViewController::Instance()->TopView()) {
        top->Back();
        return;
    }
    auto& game = Game();
    if (game.IsCollectCurrencyPanelShowing || game.IsAlertViewShowing)
        return;
    // The snapshot's panel shows at once over everything, as the settings that opened it still go.
    if (CurrentBoutiqueSnapshotMode.Get() != BoutiqueSnapshotMode::Null) {
        CancelSnapshot();
        return;
    }
    // While a screen is seen going, the key waits for it, as a tap does: pressed again as a popup closes, it would
    // close the screen under the popup too.
    if (ViewKit::UIViewController::IsAnyScreenLeaving())
        return;
    // Then a screen over the boutique, such as the settings, a queued popup or the store, VIP, VIP level-up and mystery
    // panels, closes as its close button would, or goes back as its back button would where it shows one. Those four
    // hold back only the menu's own answers below while they show, over whichever tab's screen opened them.
    if (_state == MainState::Normal || _state == MainState::Popup || game.IsIapPanelShowing || game.IsVipPanelShowing ||
        game.IsVipLevelupShowing || game.IsMysteryPanelShowing || AModalScreenShows()) {
        const auto visible = GetVisibleViewModel().As<Vessa::Bindwell::ViewModels::BaseViewModel>();
        if (visible && visible.get() != this) {
            visible->DoBack();
            return;
        }
    }
    if (!game.CanBackButtonClick())
        return;
    // The contest screen closes its own panels and goes back from its tabs with the buttons it shows.
    if (_state == MainState::Contest) {
        if (const auto& contests = ContestViewModel.Get(); contests && contests->PressBackKey)
            contests->PressBackKey();
        return;
    }
    // The dress-up leads out by its own back button, back to the contest that opened it, and not while the first
    // visit's tutorial keeps the player to its step.
    if (_state == MainState::DressUpStaff) {
        if (const auto& dressup = DressupViewModel.Get(); dressup && dressup->PressBackKey)
            dressup->PressBackKey();
        return;
    }
    if ((_state == MainState::Normal || _state == MainState::Decorate) && FurnitureListView::Instance() &&
        FurnitureListView::Instance()->Back())
        return;
    if (_state == MainState::Normal) {
        if (EnableBoostToggle)
            EnableBoostToggle = false;
        else if (StatusBar->IsOpenChat)
            StatusBar->IsOpenChat = false;
        else if (!game.IsVipLevelupShowing && SlotPanel->IsShow)
            SlotPanel->IsShow = false;
        return;
    }
    if (_state == MainState::Decorate && BuyCapacityPopupViewModel::IsShowing)
        return;
    OnTapScreen();
}

void MainMenuViewModel::OnTapScreen(bool takenByBoutique)
{
    StatusBar->CloseStatusBarPopups(false);
    const auto& game = Game();
    const auto boutiques = MultiBoutiquesPanelViewModel.Get();
    if (!takenByBoutique && game.CanClickToClose && _state != MainState::Popup &&
        !DecorateViewModel.Get()->IsSnapShot && boutiques && !boutiques->IsLoading && _state != MainState::Normal)
        StateService::Instance()->GoToNormalState();
    EnableBoostToggle = false;
}

void MainMenuViewModel::OnContestRequirementGoCallback(const Ptr<ContestRequirementGoParameter>& obj)
{
    if (!obj || !obj->ShortcutCondition || !obj->Requirement)
        return;
    using Type = DB::ContestRequirement::ContestRequirementType;
    using Label = DB::ContestRequirement::LabelType;
    const std::string& type = obj->Requirement->RequirementType;
    const std::string& label = obj->ShortcutCondition->Label;
    const int id =
        obj->ShortcutCondition->IntValue >= 1 ? obj->ShortcutCondition->IntValue : obj->ShortcutCondition->IntValueOr;
    const auto player = UserDataService();
    auto& game = Game();
    const auto hidden = [&](const auto& row) { return row && row->IsHidden && !player->HasUserUnlockItem(*row); };
    // A hidden entry is told of by its source's popup alone; one without a known source shows nothing.
    const auto toOrders = [&] { OrderViewModel.Get()->OnContestRequirementGoCallback(obj); };
    const auto toDecorate = [&] { DecorateViewModel.Get()->OnContestRequirementGoCallback(obj); };
    if (type == Type::BoutiqueStockItem) {
        if (label == Label::SpecificItem) {
            const auto product = player->GetProductByItemId(id);
            if (hidden(product))
                game.ShowPopupWhenItemIsHidden(product, true);
            else
                toOrders();
        } else if (label == Label::Brand) {
            const auto brand = player->GetBrand(id);
            std::string name = brand ? brand->DisplayName : std::string();
            std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
            if (brand && name.find("vip") != std::string::npos && player->CurrentVipLevel() == 0)
                game.ShowPopupWhenNoItemInVIP();
            else
                toOrders();
        } else {
            toOrders();
        }
    } else if (type == Type::BoutiqueMannequin || type == Type::BoutiqueDressStaff) {
        StateService::Instance()->GoToNormalState();
    } else if (type == Type::BoutiqueFurniture && label == Label::Furniture) {
        const auto furniture = player->GetFurniture(id);
        if (hidden(furniture))
            game.ShowPopupWhenFurnitureIsHidden(furniture, true);
        else
            toDecorate();
    } else if (type == Type::BoutiqueFurniture && label == Label::Wallpaper) {
        const auto wallpaper = player->GetWallpaper(id);
        if (hidden(wallpaper))
            game.ShowPopupWhenWallpaperIsHidden(wallpaper, true);
        else
            toDecorate();
    } else if (type == Type::BoutiqueFurniture && label == Label::FloorTile) {
        const auto tile = player->GetFloorTile(id);
        if (hidden(tile))
            game.ShowPopupWhenFloorTileIsHidden(tile, true);
        else
            toDecorate();
    } else {
        toDecorate();
    }
}
