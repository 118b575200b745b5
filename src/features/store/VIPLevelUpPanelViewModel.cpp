/*
 * Shows one step of a VIP level-up. The constructor raises the status bar's cached level by one,
 * loads the config of that level and fills the title, picture and bonus rows from it. Dispose
 * compares the cached level with the player's real one and opens another panel while the cache
 * lags behind. The cached level is therefore the state that carries the chain from panel to panel,
 * and the order close-up hidden at the start comes back at the chain's end.
 */
#include "features/store/VIPLevelUpPanelViewModel.h"

#include "controller/GameController.h"
#include "data/economy/GeneralConfig.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/user/UserData.h"
#include "features/store/VIPPanelViewModel.h"
#include "foundation/sound/SoundService.h"
#include "kits/binding/ServiceContainer.h"
#include "player/UserDataService.h"
#include "ui/mainmenu/IStatusBar.h"

VipLevelUpElementViewModel::VipLevelUpElementViewModel(std::string name, std::string value)
{
    Name = std::move(name);
    Value = std::move(value);
}

VIPLevelUpPanelViewModel::VIPLevelUpPanelViewModel()
{
    const auto game = GameController::Instance();
    if (game)
        game->IsVipLevelupShowing = true;
    VIPPanelViewModel::ShowOrderCloseUp(false);
    const auto player = UserDataService();
    int level = player->CurrentVipLevel();
    if (game && game->StatusBar()) {
        // A reference, so the increment is stored in the status bar and Dispose sees it. With 2
        // cached and the player at 5, this panel shows 3 and the next ones 4 and 5. A cache that
        // has already caught up is shown as it is.
        auto& cached = game->StatusBar()->CachedUserLevel;
        if (cached < player->UserData()->UserVIP_Level)
            ++cached;
        level = cached;
    }
    VIP_LevelConfig = player->GetVIPLevelConfig(level);
    const int reached = VIP_LevelConfig ? VIP_LevelConfig->VipLevel : level;
    LevelUpMessage = fmt::format("VIP{}", reached);
    Title = fmt::format("You Reached VIP{0}!", reached);
    UpdateBonusPage(VIP_LevelConfig);
    if (const auto sound = ServiceContainer::TryResolve<Korrin::Services::SoundService>())
        sound->PlaySoundEffect("LevelUp");
}

void VIPLevelUpPanelViewModel::UpdateBonusPage(const Ptr<DB::VIPLevelConfig>& config)
{
    // Without a config the picture and the rows keep what they had.
    if (!config)
        return;
    VIPLevelTexturePath = config->BGPath();
    const auto player = UserDataService();
    using Type = DB::GeneralConfigType;
    const auto text = [&](Type type) { return player->GetGeneralConfigValue(type); };
    // Filled by position, so the texts must keep the order of the fields in VIPBonusNames.
    const VIPBonusNames names{text(Type::VIP_MSG_FasterOrderTime),
                              text(Type::VIP_MSG_IAP_CurrencyBought),
                              text(Type::VIP_MSG_CleanupBonus),
                              text(Type::VIP_MSG_DesignPrice),
                              text(Type::VIP_MSG_RackTableCapacityPrices),
                              text(Type::VIP_MSG_LookItemPrices),
                              text(Type::VIP_MSG_SoldBonus),
                              text(Type::VIP_MSG_QuestReward_XP),
                              text(Type::VIP_MSG_TileWallPrices),
                              text(Type::VIP_MSG_FurniturePrices),
                              text(Type::VIP_MSG_UserExtraMaxKeys),
                              text(Type::VIP_MSG_ExtraGacha),
                              text(Type::VIP_MSG_FasterAssist),
                              text(Type::VIP_MSG_MoreAssist)};
    std::vector<Ptr<VipLevelUpElementViewModel>> rows;
    for (auto& [name, value] : VIPBonusRows(config, names))
        rows.push_back(New<VipLevelUpElementViewModel>(name, value));
    VIPBonusList.Reset(std::move(rows));
}

void VIPLevelUpPanelViewModel::Dispose()
{
    // A second pass would report again and could open a second panel for the same step.
    if (_isDisposed)
        return;
    _isDisposed = true;
    ReportToOpener();
    const auto game = GameController::Instance();
    if (game && game->StatusBar() &&
        game->StatusBar()->CachedUserLevel < UserDataService()->UserData()->UserVIP_Level) {
        ShowViewModel<VIPLevelUpPanelViewModel>();
    } else {
        // The flag stays set from one panel of the chain to the next and falls here, once no level
        // is left to show.
        if (game)
            game->IsVipLevelupShowing = false;
        VIPPanelViewModel::ShowOrderCloseUp(true);
    }
    BaseViewModel::Dispose();
}
