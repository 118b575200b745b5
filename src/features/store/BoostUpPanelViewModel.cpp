/*
 * Prepares the boost panel's texts for one of two boosts and adds time to it, for gems or for a
 * video. The gem purchase arrives through the callback of SpendCurrency, the video through the
 * BoostUpEvent of AdsManager, and both end in AddTipsBoosterTime or AddSoldOutBoosterTime. Those
 * add the time, refresh the texts, and set FakeRemainingTime last, which starts the view's run-up.
 * Closing the panel puts the state service back to normal.
 */
#include "features/store/BoostUpPanelViewModel.h"

#include "controller/GameController.h"
#include "data/user/UserData.h"
#include "features/store/AdsManager.h"
#include "foundation/sound/SoundService.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Value.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/TenjinService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/StateService.h"

namespace {

constexpr auto OrWatch = "or watch an ad ";

void ReportAction(const std::string& action)
{
    const auto data = UserDataService::Instance();
    // Without player data the action is still logged, with level 0.
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogGameActionEvent(
        action, data ? data->UserData()->UserLevel.Get() : 0);
}

}

void BoostUpPanelViewModel::Init(Params parameters)
{
    // The subscription is handed to the view model's disposables, so it ends with the panel.
    AddDisposable(AdsManager::BoostUpEvent.Subscribe(
        this, [this](AdsManager::BoostType type) { OnBoostedUp(static_cast<int>(type)); }));
    parameters.Mode == BoostMode::TipsBoost ? ChangeToTipsBoostMode() : ChangeToSoldOutBoostMode();
}

void BoostUpPanelViewModel::SetMode(BoostMode mode)
{
    // The two properties say the same thing for different readers: the purchase and video methods
    // here use the first, the view the second. Change them only together, or the panel could show
    // one boost and sell the other.
    CurrentPanelBoostMode = mode;
    IsBoostTipsMode = mode == BoostMode::TipsBoost;
}

void BoostUpPanelViewModel::ChangeToTipsBoostMode()
{
    const auto& game = *GameController::Instance();
    SetMode(BoostMode::TipsBoost);
    // Time still left turns the offer into an extension, which changes the title, the button and
    // the description.
    IsExtentMode = UserDataService()->TipsBoosterRemainTime > 0;
    // Whole minutes only: 1800 seconds read as 30, and 100 seconds as 1.
    const int minutes = game.TipsTimePeriodN / 60;
    if (IsExtentMode) {
        Title = "Extend Tips Boost!";
        BoostGemActionText = "Extend";
        BoostDescription = fmt::format("Buy a boost {}to extend tips by {} more minutes.", OrWatch, minutes);
    } else {
        Title = "Activate Tips Boost!";
        BoostGemActionText = "Boost";
        BoostDescription = fmt::format(
            "Buy a boost {}to activate tips for {} minutes.  You'll earn more with each sale!", OrWatch, minutes);
    }
    BoostGemAmountText = std::to_string(game.TipsGems);
    // Ends a run-up in the view. A method that wants one has to set its own value after calling
    // this, not before.
    FakeRemainingTime = -1;
}

void BoostUpPanelViewModel::ChangeToSoldOutBoostMode()
{
    const auto& game = *GameController::Instance();
    SetMode(BoostMode::SoldOutBoost);
    IsExtentMode = UserDataService()->SoldOutBoosterRemainTime > 0;
    // Whole hours, so 7200 seconds read as 2, and a period of less than an hour would read as 0.
    const int hours = game.SellFasterTimePeriodN / 3600;
    if (IsExtentMode) {
        Title = "Extend Fast Sell Boost!";
        BoostGemActionText = "Extend";
        BoostDescription = fmt::format("Buy a boost {}to extend fast sell by {} more hours.", OrWatch, hours);
    } else {
        Title = "Activate Fast Sell Boost!";
        BoostGemActionText = "Boost";
        BoostDescription =
            fmt::format("Buy a boost {}to speed up sales for {} hours.  Your stock will sell faster!", OrWatch, hours);
    }
    BoostGemAmountText = std::to_string(game.SellFasterGems);
    FakeRemainingTime = -1;
}

void BoostUpPanelViewModel::BoostByGem()
{
    auto& game = *GameController::Instance();
    // Fixed when the button is pressed and captured below, so a payment that completes later adds
    // the boost that was bought, whatever mode the panel has by then.
    const bool tips = CurrentPanelBoostMode == BoostMode::TipsBoost;
    game.SpendCurrency(CurrencyType::CURRENCY_GEM, tips ? game.TipsGems : game.SellFasterGems,
                       Weak(this,
                            [this, tips](bool paid) {
                                if (!paid)
                                    return;
                                if (tips) {
                                    AddTipsBoosterTime();
                                    TenjinService::SendEvent("LevelTipsBoost_gem", 1);
                                } else {
                                    AddSoldOutBoosterTime();
                                    TenjinService::SendEvent("LevelSellFasterBoost_gem", 1);
                                }
                            }),
                       tips ? TransactionPlace::TIPS_BOOSTER : TransactionPlace::SOLD_OUT_BOOSTER);
}

void BoostUpPanelViewModel::ShowVideoAds()
{
    auto& game = *GameController::Instance();
    const bool available = AdsManager::IsRewardedVideoReady();
    Log::Warning("SpeedUp->Is Video Available: {}", Value(available));
    const bool tips = CurrentPanelBoostMode == BoostMode::TipsBoost;
    // Reported before the check below, so tries that find no video are counted as well.
    ReportAction(tips ? "LevelTipsBoostTry" : "LevelSellFasterBoostTry");
    if (!available) {
        ShowAlert(GameController::HaveInternetConnection() ? AlertFactory::CreateVideoAdsNotReadyAlert()
                                                           : AlertFactory::CreateVideoAdsNotInterntAlert());
        return;
    }
    // Noted before the video is displayed, so the mode is already in place when the ad starts.
    game.CurrentRewardAdsMode =
        tips ? GameController::RewardAdsMode::TipsBoost : GameController::RewardAdsMode::SoldOutBoost;
    TenjinService::SendEvent(tips ? "LevelTipsBoost_video" : "LevelSellFasterBoost_video", 1);
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::Boostup,
                                  tips ? AdsManager::BoostType::Tips : AdsManager::BoostType::Sale);
}

void BoostUpPanelViewModel::OnBoostedUp(int boostType)
{
    // The boost comes from the event, not from the panel's mode, and adding it switches the panel
    // to that boost. A type other than these two adds nothing.
    if (boostType == static_cast<int>(AdsManager::BoostType::Tips)) {
        AddTipsBoosterTime();
        ReportAction("LevelTipsBoost");
    } else if (boostType == static_cast<int>(AdsManager::BoostType::Sale)) {
        AddSoldOutBoosterTime();
        ReportAction("LevelSellFasterBoost");
    }
}

void BoostUpPanelViewModel::AddTipsBoosterTime()
{
    const auto data = UserDataService();
    data->AddTipsBoosterTime(static_cast<float>(GameController::Instance()->TipsTimePeriodN));
    // Read before UpdateBoosterTimer brings the remaining time up to date, to give the run-up its
    // start. With 120 seconds left and 1800 added, the view counts from 120 up to 1916, four short
    // of the new total.
    const int before = data->TipsBoosterRemainTime;
    data->UpdateBoosterTimer();
    // After the update, so that the texts already see the new time and offer an extension. Before
    // FakeRemainingTime, because this call sets it to -1 and would undo the run-up.
    ChangeToTipsBoostMode();
    FakeRemainingTime = static_cast<float>(before);
    if (const auto sound = GameController::Instance()->SoundService)
        sound->PlaySoundEffect("BoostAction");
}

void BoostUpPanelViewModel::AddSoldOutBoosterTime()
{
    const auto data = UserDataService();
    data->AddSoldOutBoosterTime(static_cast<float>(GameController::Instance()->SellFasterTimePeriodN));
    // The same order as for tips: add, read the old time, update, refresh the texts, and only then
    // start the run-up.
    const int before = data->SoldOutBoosterRemainTime;
    data->UpdateBoosterTimer();
    ChangeToSoldOutBoostMode();
    FakeRemainingTime = static_cast<float>(before);
    if (const auto sound = GameController::Instance()->SoundService)
        sound->PlaySoundEffect("BoostAction");
}

bool BoostUpPanelViewModel::DoClose()
{
    // Undoes the boost state that the menu button entered before it opened this panel.
    Korrin::Services::StateService::Instance()->GoToNormalState();
    return BaseViewModel::DoClose();
}

void BoostUpPanelViewModel::Dispose()
{
    ReportToOpener();
    BaseViewModel::Dispose();
}
