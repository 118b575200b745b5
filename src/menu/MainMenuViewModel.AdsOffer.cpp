// Rewarded videos on the main menu: what a customer's video pays, and the offer of a reward for a video with its
// pictures, its icon on the menu bar and its panel.

#include "menu/MainMenuViewModel.h"
#include "controller/GameController.h"
#include "data/user/UserData.h"
#include "features/orders/OrderViewModel.h"
#include "features/store/AdsManager.h"
#include "features/store/AdsOfferPanelViewModel.h"
#include "features/store/AdsOfferService.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "foundation/time/GameTime.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"
#include "simulation/CharacterService.h"
#include "simulation/StaffCharacter.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"

using namespace Korrin::Services;
using OfferImage = AdsOfferService::ImageType;

namespace {

// The controller must exist, as it is not tested. The callbacks below that may come at a time when
// it is gone ask for the instance themselves and test it.
GameController& Game()
{
    return *GameController::Instance();
}

}

// Subscribes to the ad events and hands each subscription to AddDisposable, so that they are kept
// with the view model.
void MainMenuViewModel::PrepareForAdReward()
{
    AddDisposable(AdsManager::RewardedAdLoaded.Subscribe([] {
        Log::Info("RewardedAdLoaded");
        if (const auto data = ::UserDataService::Instance())
            data->SetRewardedVideoAvailble(true);
    }));
    AddDisposable(
        AdsManager::RewardedAdFailedToLoad.Subscribe([](const std::string&) { Log::Info("RewardedAdFailedToLoad"); }));
    // The event does not say what the video was for, so the controller's mode decides. A video
    // watched in another mode is left alone here.
    AddDisposable(AdsManager::CharacterVideoEvent.Subscribe(this, [this] {
        const auto game = GameController::Instance();
        if (!game || game->CurrentRewardAdsMode != GameController::RewardAdsMode::CustomerVideoAd)
            return;
        // The payment changes the game and opens a panel, so it is queued for the main thread
        // instead of running inside the ad's event.
        Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(
            Weak(this, &MainMenuViewModel::OnCustomerVideoWatched));
    }));
}

void MainMenuViewModel::OnCustomerVideoWatched()
{
    auto& game = Game();
    // Kept as a function because it runs either at once or after the closing dialog. It asks for
    // the controller again when it runs, and does not hold on to the reference taken above.
    const auto reward = Weak(this, [this] {
        auto& controller = Game();
        if (const auto statistics = Korrin::Services::StatisticsService::Instance())
            statistics->LogVideoAdBubbleStatus("after_ad");
        TryShowAssistRewardGemViewModel(controller.CharacterService ? controller.CharacterService->AssistStaff()
                                                                    : nullptr,
                                        controller.VideoRequestGemReward, 0, 0);
        controller.ReduceGlobalVideoAdCustomerCount();
        controller.IsSpawningVideoAdCustomer = false;
        controller.LastSpawnVideoAdCustomerGameTime = Vessa::GameTime::Time();
    });
    // No dialog to show, by its number or by the switch: the reward is paid first and the waiting
    // action runs after it.
    if (game.VideoRequestCloseDialogId < 1 || !game.EnableVideoAdDialog) {
        reward();
        if (game.AfterPlayVideoAdAction)
            game.AfterPlayVideoAdAction();
        return;
    }
    // With a dialog the order turns round: the reward is added behind the action already stored.
    // The old action is moved into the new one before the assignment, so it is not lost.
    game.AfterPlayVideoAdAction = [earlier = std::move(game.AfterPlayVideoAdAction), reward] {
        if (earlier)
            earlier();
        reward();
    };
    UserConfigService::Instance()->SetBool(game.VideoAdClosingDialogKey, true);
    // The popup is queued first. If the game can't go to popups now, it stays in the queue.
    game.QueuePopupService->EnqueuePopupState(QueuePopupState::VideoAdClosingDialog);
    if (game.CanGoPopupState())
        StateService::Instance()->GoToPopupState();
}

// Gets an offer ready in steps: the icon, then the reward's picture, then the display. A picture
// already downloaded skips its step, and with both present the offer shows without a download.
void MainMenuViewModel::HasAdsOffer()
{
    // The flag is read and set in one go, so a second call during the downloads ends here.
    // ShowAdsOfferIcon clears it.
    const auto offers = Game().AdsOfferService;
    if (!offers || std::exchange(offers->GeneratingAdsOffer, true))
        return;
    // A finished download calls back whether it worked or not, so the offer always shows.
    const auto show = Weak(this, &MainMenuViewModel::ShowAdsOfferIcon);
    const auto fetchReward = [offers, show] {
        if (offers->IsRewardImageDownloaded())
            show();
        else
            offers->CheckAndDownloadImage(show, OfferImage::RewardImage);
    };
    if (offers->IsIconDownloaded())
        fetchReward();
    else
        offers->CheckAndDownloadImage(fetchReward, OfferImage::Icon);
}

void MainMenuViewModel::ShowAdsOfferIcon()
{
    const auto offers = Game().AdsOfferService;
    if (!offers)
        return;
    // Must come before AdsOfferIconReady, which takes an empty path to mean that no offer has
    // shown yet.
    AdsOfferIconTexture = offers->IconPath();
    offers->EnabledAdsOffer = true;
    // Called for its notification; the answer is not needed here.
    AdsOfferIconReady();
    // Ten units for each unit of the duration and ten more: a duration of 30 gives 310.
    AdsOfferRemainingGameTime = offers->AdsOfferShowDuration * 10 + 10;
    offers->GeneratingAdsOffer = false;
    ShowNextAdsOfferRemainingTime = false;
}

bool MainMenuViewModel::AdsOfferIconReady()
{
    // Below the unlock level the answer is no, and the stored state is not touched, so no change
    // is reported.
    const auto offers = Game().AdsOfferService;
    if (!offers || UserDataService()->UserData()->UserLevel < Game().UnlockWatchAdLevel())
        return false;
    // The icon is the offer's own: until an offer has shown, as offline, where no video can pay one, the button would
    // be a blank disc counting nothing.
    if (const bool ready = !AdsOfferIconTexture.Get().empty() && offers->IsIconDownloaded();
        ready != _adsOfferIconReady) {
        // Stored before the change is raised: a listener that calls this method again finds both
        // values equal and does not set off another notification.
        _adsOfferIconReady = ready;
        RaisePropertyChanged("AdsOfferIconReady");
    }
    return _adsOfferIconReady;
}

void MainMenuViewModel::ShowAdsOfferPanel()
{
    const auto offers = Game().AdsOfferService;
    // Between offers there is no reward to show, and the grey button does nothing.
    if (!offers || !offers->EnabledAdsOffer || !offers->IsRewardImageDownloaded())
        return;
    TenjinService::SendEvent(fmt::format("show_offer_{}", static_cast<int>(offers->NextOfferType)), 1);
    // The callback captures nothing and looks up the menu when the panel closes, since the game
    // may have changed by then. A waiting popup goes first. A true result ends it there; otherwise
    // the game returns to its normal state and the characters are shown again.
    ShowViewModel<AdsOfferPanelViewModel>({}, [](const Value& result) {
        const auto game = GameController::Instance();
        const auto menu = game ? game->MainMenuViewModel : nullptr;
        if (!menu || menu->IsPaused)
            return;
        if (const auto orders = menu->OrderViewModel.Get())
            orders->ShowCloseUpAsset();
        if (game->CanGoPopupState())
            return StateService::Instance()->GoToPopupState();
        if (result.To<bool>())
            return;
        if (menu->CurrentState() != MainState::Normal)
            StateService::Instance()->GoToNormalState();
        if (game->CharacterService)
            game->CharacterService->ShowCharacters(true);
    });
}
