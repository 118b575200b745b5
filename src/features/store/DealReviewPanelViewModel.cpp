/*
 * Fills the review panel from a special deal when SpecialDealId is at least 1, and from a reward
 * deal set otherwise. Init takes the bundle's name and picture, builds one row per content entry
 * and publishes the rows together at the end.
 */
#include "features/store/DealReviewPanelViewModel.h"
#include "controller/GameController.h"
#include "data/economy/RewardDealSet.h"
#include "data/economy/SpecialDeal.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "ui/mainmenu/IMainMenu.h"

void DealReviewPanelViewModel::Init(Params para)
{
    // The album gives the menu bar back when it closes.
    if (const auto game = GameController::Instance(); game && game->MainMenu())
        game->MainMenu()->ShowMainMenuBar = false;
    PageNumber = para.PageNumber;
    const auto player = UserDataService();
    std::vector<Ptr<DealElementViewModel>> rows;
    if (para.SpecialDealId >= 1) {
        // A missing deal only leaves the name and picture unset; its contents are still looked up
        // and can be shown.
        if (const auto deal = player->GetSpecialDeal(para.SpecialDealId)) {
            DealName = deal->DealName;
            DealTexture = deal->GetDealImage();
        }
        const auto contents = player->GetSpecialDealContent(para.SpecialDealId);
        if (contents.empty()) {
            Log::Error("Special Deal Contents not found, deal id: {}", para.SpecialDealId);
            // Leaves before the list is reset, so a name and picture set above remain without new
            // rows.
            return;
        }
        for (const auto& row : contents)
            rows.push_back(New<DealElementViewModel>(player, row, nullptr));
    } else {
        if (const auto set = player->GetRewardDealSet(para.RewardDealId)) {
            DealName = set->DisplayName;
            DealTexture = set->ImagePath();
        }
        const auto contents = player->GetRewardDealContent(para.RewardDealId);
        if (contents.empty()) {
            Log::Error("Reward Deal Contents not found, deal id: {}", para.RewardDealId);
            return;
        }
        for (const auto& row : contents)
            rows.push_back(New<DealElementViewModel>(player, nullptr, row));
    }
    DisplayItemList.Reset(std::move(rows));
}

void DealReviewPanelViewModel::Dispose()
{
    // A second call ends here, so the opener gets a single report.
    if (_isDisposed)
        return;
    _isDisposed = true;
    ReportToOpener();
    BaseViewModel::Dispose();
}
