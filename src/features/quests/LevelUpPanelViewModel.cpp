/*
 * Gathers what a new level pays and unlocks, and sets off what follows from it once the panel is
 * gone. The constructor copies the level's message and rewards, and Init builds the rows of
 * unlocked products. Closing asks for the header's displays back, while Dispose starts the bundle
 * download, may queue the mystery box, tries the waiting season and then reports to the opener.
 */
#include "features/quests/LevelUpPanelViewModel.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Product.h"
#include "data/economy/LevelConfig.h"
#include "data/user/UserData.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "features/seasonpass/SeasonPassController.h"
#include "foundation/io/FileRequestManager.h"
#include "player/UserDataService.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "ui/mainmenu/GameMessages.h"
#include "ui/mainmenu/QueuePopupService.h"

namespace {

/// Queued once in a run, however often the level is reached.
bool MysteryBoxEnqueued = false;

}

LevelUpPanelViewModel::LevelUpPanelViewModel(Ptr<::UserDataService>)
{
    Level = UserDataService()->UserData()->UserLevel;
    LevelConfig = UserDataService()->GetLevelConfig(Level);
    // Without a row for the level, the message stays empty and both rewards stay 0.
    if (LevelConfig) {
        LevelUpMessage = LevelConfig->LevelUpMessage;
        RewardCoins = LevelConfig->RewardCoin;
        RewardGems = LevelConfig->RewardGem;
    }
}

void LevelUpPanelViewModel::Init()
{
    const auto player = UserDataService();
    // The first ten visible products of the level, in the catalogue's order.
    std::vector<Ptr<DB::Product>> products;
    for (const auto& product : player->ProductList().Values())
        if (product->UnlockLevel == player->UserData()->UserLevel && !product->IsHidden)
            products.push_back(product);
    std::vector<Ptr<UnlockElementViewModel>> rows;
    for (const auto& product : products) {
        if (static_cast<int>(rows.size()) >= MaxUnlocks)
            break;
        auto row = New<UnlockElementViewModel>();
        row->ProductName = product->Name;
        const auto brand = player->GetBrand(product->BrandId);
        row->BrandName = brand ? brand->DisplayName : std::string();
        const std::string thumbnail = product->IsObjectDownloaded() ? product->GetThumbnail() : std::string();
        row->Thumbnail = Vessa::IO::FileRequestManager::Instance()->PathIfExists(thumbnail);
        // A product with no unlock quest, or a player marked as cheating, skips this check and
        // keeps the default of not locked.
        if (product->UnlockQuestId > 0 && !player->UserData()->IsCheating) {
            const auto game = GameController::Instance();
            const auto quest =
                game && game->QuestService() ? game->QuestService()->GetQuest(product->UnlockQuestId) : nullptr;
            // A quest that cannot be found counts as not done, so the product shows as locked.
            row->IsQuestLocked = !quest || !quest->IsCompleted();
        }
        rows.push_back(std::move(row));
    }
    // The rows are built aside and put in together, so the list never holds a half-made set.
    UnlockList.Reset(std::move(rows));
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogScreen("LevelUp");
}

bool LevelUpPanelViewModel::DoClose()
{
    Publish(HeaderUIMessage{.ShowXP = true, .ShowCoinGems = true, .CanExpandSlotBar = true});
    return BaseViewModel::DoClose();
}

void LevelUpPanelViewModel::Dispose()
{
    // A second call stops here, so the downloads, the popup and the report to the opener are not
    // repeated.
    if (_released)
        return;
    _released = true;
    if (const auto game = GameController::Instance()) {
        if (game->QoxaBundleUpdateService)
            game->QoxaBundleUpdateService->DownloadBundlePriority_Threaded(UserDataService()->UserData()->UserLevel);
        // The level must match exactly: with an unlock level of 5, reaching 5 queues the box and
        // reaching 6 does not. The flag outlives this panel, so a later one in the same run does
        // not queue it again.
        if (!game->IsMysteryLocked() && LevelConfig && LevelConfig->UserLevel == game->MysteryUnlockLevel() &&
            !MysteryBoxEnqueued && game->QueuePopupService) {
            MysteryBoxEnqueued = true;
            game->QueuePopupService->EnqueuePopupState(Korrin::Services::QueuePopupState::MysteryBox);
        }
    }
    // However the panel went, the season that waited for this level opens before the menu moves on.
    if (const auto season = SeasonPass::SeasonPassController::Instance(); season->Enabled && season->IsWaitingToUnlock)
        season->TryUnlock();
    ReportToOpener();
    BaseViewModel::Dispose();
}
