/*
 * Drives the VIP panel and supplies the bonus rows that the level-up panel shares. Init picks the
 * level to open on, builds the tabs, hides the customers and then shows the page, or an alert for
 * a level not in the game yet. A tap goes from the tab to OnLevelClicked and UpdateBonusPage,
 * which rebuilds the rows and lets ShowLevel set the layout and the tabs. The selected level is
 * static, so it can be preset before a panel exists, and Dispose clears it. Closing brings back
 * the customers and ends at the order close-up or the store.
 */
#include "features/store/VIPPanelViewModel.h"

#include "controller/GameController.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/user/UserData.h"
#include "features/orders/OrderViewModel.h"
#include "player/UserDataService.h"
#include "runtime/MainThread.h"
#include "simulation/CharacterService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"

#include <utility>

namespace {

// Prints the number as stored, without scaling: 12.5 becomes "12.5%", so configs hold percentages
// and not fractions.
std::string Percent(double value)
{
    return fmt::format("{}%", value);
}

std::string Extra(int value)
{
    return fmt::format("+{} extra", value);
}

}

// Does nothing while the game, its main menu or the order screen is absent, so callers need no
// checks of their own.
void VIPPanelViewModel::ShowOrderCloseUp(bool show)
{
    const auto game = GameController::Instance();
    const auto menu = game ? game->MainMenu() : nullptr;
    if (menu && menu->OrderViewModel.Get())
        show ? menu->OrderViewModel->ShowCloseUpAsset() : menu->OrderViewModel->HideCloseUpAsset();
}

// Builds name and value pairs for both VIP panels; the callers differ in the names they pass. A
// null config gives an empty list.
std::vector<std::pair<std::string, std::string>> VIPBonusRows(const Ptr<DB::VIPLevelConfig>& config,
                                                              const VIPBonusNames& names)
{
    std::vector<std::pair<std::string, std::string>> rows;
    if (!config)
        return rows;
    // The bundle has a name but no figure, so its value stays empty.
    if (UserDataService::Instance()->GetVIPRewardCount(config) > 0)
        rows.emplace_back(config->BundleName, "");
    // A perk at 0 or below gets no row, so a level lists just what it improves.
    const auto percent = [&](double value, const std::string& name) {
        if (value > 0)
            rows.emplace_back(name, Percent(value));
    };
    const auto extra = [&](int value, const std::string& name) {
        if (value > 0)
            rows.emplace_back(name, Extra(value));
    };
    // The order of these calls is the order of the rows on screen.
    percent(config->FasterOrderTime, names.FasterOrderTime);
    percent(config->IAPCurrencyBought, names.IAPCurrencyBought);
    percent(config->CleanupBonus, names.CleanupBonus);
    percent(config->DesignPrice, names.DesignPrice);
    percent(config->RackTableCapacityPrices, names.RackTableCapacityPrices);
    percent(config->LookItemPrices, names.LookItemPrices);
    percent(config->SoldBonus, names.SoldBonus);
    percent(config->QuestReward_XP, names.QuestReward_XP);
    percent(config->TileWallPrices, names.TileWallPrices);
    percent(config->FurniturePrices, names.FurniturePrices);
    extra(config->UserExtraMaxKeys, names.UserExtraMaxKeys);
    extra(config->ExtraGachaPick, names.ExtraGachaPick);
    percent(config->FasterAssist, names.FasterAssist);
    percent(config->MoreAssist, names.MoreAssist);
    return rows;
}

VIPBonusElementViewModel::VIPBonusElementViewModel(std::string name, std::string value, bool unlocked)
    : Unlocked(unlocked)
{
    Name = std::move(name);
    Value = std::move(value);
}

// Tabs

VIPLevelElementViewModel::VIPLevelElementViewModel(Ptr<DB::VIPLevelConfig> config, const Ptr<VIPPanelViewModel>& panel)
    : VIPLevelConfig(std::move(config)), _panel(panel)
{
    // Worked out once when the tab is built. The config is dereferenced here and in the other
    // methods, so it must not be null.
    IsPlayersLevel = UserDataService()->CurrentVipLevel() == VIPLevelConfig->VipLevel;
}

void VIPLevelElementViewModel::DoSelect()
{
    // The panel holds its tabs, so a tab holds the panel weakly; a strong pointer would keep both
    // alive for good.
    const auto panel = _panel.Lock();
    if (!panel)
        return;
    // Unlocked on the config says that the level is in the game, not that the player has reached
    // it. A level above hers still opens its page, with its bonuses marked as locked.
    if (VIPLevelConfig->Unlocked)
        return panel->OnLevelClicked(VIPLevelConfig);
    // After the tap has been handled: the alert, then the level that the points reach.
    MainThread::Post(Weak(this, [this] {
        DoLockAlert();
        // Locked afresh, since the panel may have gone between the tap and this posted call.
        if (const auto owner = _panel.Lock())
            owner->GotoHighestUnlocked();
    }));
}

void VIPLevelElementViewModel::DoLockAlert()
{
    ShowAlert(AlertFactory::CreateVIPLockedAlert(VIPLevelConfig->DisplayName));
}

// The panel

VIPPanelViewModel::VIPPanelViewModel()
{
    ShowOrderCloseUp(false);
    const auto player = UserDataService();
    CurrentVIPLevelConfig = player->CurrentVIPLevelConfig();
    // RequirePoints of a level is what it takes to leave it for the next. At a level that requires
    // 500, a player with 200 points sees "/500" and a bar at 0.4.
    const int required = CurrentVIPLevelConfig ? CurrentVIPLevelConfig->RequirePoints : 0;
    RequiredPoint = fmt::format("/{}", required);
    const float points = static_cast<float>(player->UserData()->UserVIP_Pt.Get());
    // A level that needs no points is full.
    VipPtBarProgress = required > 0 ? std::min(1.0f, points / static_cast<float>(required)) : 1.0f;
}

void VIPPanelViewModel::Open(Params params)
{
    // Set before the panel opens and cleared by the callback when the panel reports back, which
    // Dispose does through ReportToOpener.
    if (const auto game = GameController::Instance())
        game->IsVipPanelShowing = true;
    ShowViewModel<VIPPanelViewModel>(std::move(params), [](const Value&) {
        if (const auto game = GameController::Instance())
            game->IsVipPanelShowing = false;
    });
}

void VIPPanelViewModel::Init(Params params)
{
    const auto player = UserDataService();
    // The level passed in wins, then one preset in the static field, then the player's own.
    if (params.Level)
        SelectedVIPLevelConfig = params.Level;
    else if (!SelectedVIPLevelConfig)
        SelectedVIPLevelConfig = player->GetVIPLevelConfig(player->UserData()->UserVIP_Level);
    // The tabs must exist before the preset is shown, because ShowLevel and JumpToLevel search
    // VIPLevelList.
    std::vector<Ptr<VIPLevelElementViewModel>> tabs;
    for (const auto& config : player->VIPLevelConfigList())
        tabs.push_back(New<VIPLevelElementViewModel>(config, Self(this)));
    VIPLevelList.Reset(std::move(tabs));

    if (const auto game = GameController::Instance(); game && game->CharacterService) {
        // Remembered so that DoClose brings the customers back only if this panel hid them.
        _wasShowingCustomers = game->CharacterService->CanSelectCharacter;
        if (_wasShowingCustomers)
            game->CharacterService->HideCharacters();
    }

    // The preset level opens its page; one that is not in the game yet has its alert instead.
    const auto preset = SelectedVIPLevelConfig;
    if (preset) {
        // Matched by level number, so the preset may be a different object from the config in the
        // list. A level without a tab opens no page.
        const auto tab = std::ranges::find_if(VIPLevelList.Items(), [&](const auto& candidate) {
            return candidate->VIPLevelConfig->VipLevel == preset->VipLevel;
        });
        if (tab != VIPLevelList.Items().end()) {
            if (preset->Unlocked) {
                UpdateBonusPage(preset);
            } else {
                // Its tab is on and says that it is coming, with no bonus page.
                ShowLevel(*preset);
                (*tab)->DoLockAlert();
            }
        }
    }
    // The exchange stands first so that CanJump is cleared even when params.Jump is set; the other
    // way round, the short circuit would leave it for the next panel.
    if (std::exchange(CanJump, false) || params.Jump) {
        // Aims at the tab before the preset one: level 5 scrolls to 4, and level 0 stays at 0.
        JumpToLevel(preset ? std::max(0, preset->VipLevel - 1) : 0);
    }
}

void VIPPanelViewModel::OnLevelClicked(const Ptr<DB::VIPLevelConfig>& config)
{
    UpdateBonusPage(config);
}

// Makes the level the selected one and rebuilds its whole page. Null leaves the present page
// alone.
void VIPPanelViewModel::UpdateBonusPage(const Ptr<DB::VIPLevelConfig>& config)
{
    if (!config)
        return;
    const auto player = UserDataService();
    VIPLevelTexturePath = config->BGPath();
    SelectedVIPLevelConfig = config;
    Islocked = player->CurrentVipLevel() < config->VipLevel;
    // Decides tick or lock for all rows of the page. Without a current config they count as
    // locked, even those of level 0.
    const bool unlocked = CurrentVIPLevelConfig && CurrentVIPLevelConfig->VipLevel >= config->VipLevel;
    ShowLevel(*config);

    // Filled by position, in the order of the fields of VIPBonusNames.
    static const VIPBonusNames names{"Faster Orders",          "Extra Bought Currency", "Extra Cleanup Cash",
                                     "Lower Design Prices",    "Lower Capacity Prices", "Lower Look Prices",
                                     "Extra Sellout Cash",     "Extra Quest XP",        "Lower Wall & Tile Prices",
                                     "Lower Furniture Prices", "Extra Key Capacity",    "Extra Mystery pick",
                                     "Faster Assist Requests", "More Assist Requests"};
    std::vector<Ptr<VIPBonusElementViewModel>> rows;
    for (auto& [name, value] : VIPBonusRows(config, names))
        rows.push_back(New<VIPBonusElementViewModel>(name, value, unlocked));
    VIPBonusList.Reset(std::move(rows));
}

void VIPPanelViewModel::ShowLevel(const DB::VIPLevelConfig& config)
{
    SelectedLevelName = config.DisplayName;
    // The points that reach a level stand in the config below it: for level 3 they come from level
    // 2. Level 0 reads its own config, and a missing config gives "0".
    const auto reaching = UserDataService()->GetVIPLevelConfig(std::max(0, config.VipLevel - 1));
    RequiredPointsToLevel = std::to_string(reaching ? reaching->RequirePoints : 0);
    ShowComingSoon = !config.Unlocked;
    ShowVip0Layout = config.Unlocked && config.VipLevel == 0;
    ShowVipLayout = config.Unlocked && config.VipLevel != 0;
    // Switches the other tabs off in the same pass, so at most one level stays selected.
    for (const auto& tab : VIPLevelList.Items())
        tab->IsSelected = tab->VIPLevelConfig->VipLevel == config.VipLevel;
}

void VIPPanelViewModel::JumpToLevel(int vipLevel)
{
    const auto& tabs = VIPLevelList.Items();
    const auto tab = std::ranges::find_if(
        tabs, [&](const auto& candidate) { return candidate->VIPLevelConfig->VipLevel == vipLevel; });
    // The result is a position in the list, not a level number. An unknown level leaves
    // ScrollToIndex as it was.
    if (tab != tabs.end())
        ScrollToIndex = static_cast<int>(tab - tabs.begin());
}

void VIPPanelViewModel::GotoHighestUnlocked()
{
    const auto player = UserDataService();
    // Looked up from the points and not from the stored level.
    const auto reached = player->GetVIP_LevelConfigByPoint(player->UserData()->UserVIP_Pt);
    if (!reached)
        return;
    // Its tab, selected, comes to the strip's middle as a tapped one does.
    UpdateBonusPage(reached);
}

void VIPPanelViewModel::DoGoToStore()
{
    // Must be set before closing, because Dispose reads it to choose between the store and the
    // order close-up.
    _gotoStore = true;
    DoClose();
}

bool VIPPanelViewModel::DoClose()
{
    if (const auto game = GameController::Instance(); game && _wasShowingCustomers && game->CharacterService)
        game->CharacterService->ShowCharacters(true);
    return BaseViewModel::DoClose();
}

void VIPPanelViewModel::Dispose()
{
    if (_isDisposed)
        return;
    _isDisposed = true;
    ReportToOpener();
    // The field is static and would outlive the panel; cleared, it lets the next one open on the
    // player's own level.
    SelectedVIPLevelConfig = nullptr;
    const auto game = GameController::Instance();
    // On the way to the store the close-up stays hidden. Without a main menu there is no store to
    // show, so the close-up returns instead.
    if (_gotoStore && game && game->MainMenu())
        game->MainMenu()->ShowIapPanel(CurrencyType::CURRENCY_GEM, 0);
    else
        ShowOrderCloseUp(true);
    BaseViewModel::Dispose();
}
