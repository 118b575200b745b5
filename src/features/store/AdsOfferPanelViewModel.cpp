/*
 * Fills the offer panel from the offer service, starts the video, and pays the reward when
 * AdsManager raises its offer event. The event only queues Grant for the main thread. Grant goes
 * by the offer that the service holds at that time: a currency leaves through EarnCurrency, which
 * queues the collect popup and closes the panel, while the other rewards are applied and Grant
 * itself then resets the offer, restores the menu and closes. The game controller refers to the
 * open panel from Init until Dispose.
 */
#include "features/store/AdsOfferPanelViewModel.h"

#include "controller/GameController.h"
#include "data/user/UserSlot.h"
#include "features/orders/SlotPanelViewModel.h"
#include "features/store/AdsManager.h"
#include "foundation/sound/SoundService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "player/UserDataService.h"
#include "services/analytics/TenjinService.h"
#include "simulation/CharacterService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/QueuePopupService.h"

namespace {

using Korrin::Services::AdsOfferService;
using Currency = AdsOfferService::CurrencyRewardType;

// The empty name for all other types is what makes the view hide the icon and its shadow.
std::string SpriteOf(AdsOfferService::OfferType type)
{
    switch (type) {
    case AdsOfferService::OfferType::Cash: return "coin";
    case AdsOfferService::OfferType::Gems: return "gem";
    case AdsOfferService::OfferType::Tickets: return "ticket";
    default: return "";
    }
}

}

void AdsOfferPanelViewModel::Init()
{
    const auto game = GameController::Instance();
    const auto offers = game ? game->AdsOfferService : nullptr;
    if (!offers)
        return;
    game->CurrentAdsOfferPanelViewModel = Self(this);
    // These are copies made when the panel opens, and later changes in the service do not reach
    // them. Grant reads the service again instead of using them to choose the reward.
    Type = offers->NextOfferType;
    IconSpriteName = SpriteOf(offers->NextOfferType);
    RewardTexture = offers->RewardImagePath();
    RewardAmount = offers->RewardAmount;
    RewardName = offers->RewardName;
    Description = offers->Description;
    // The assignment inside the condition is meant: customers are hidden only if they could be
    // selected, and the flag lets Grant show them again only when this panel hid them.
    if (game->CharacterService && (_wasShowingCustomers = game->CharacterService->CanSelectCharacter))
        game->CharacterService->HideCharacters();
    AddDisposable(AdsManager::AdsOfferEvent.Subscribe(this, &AdsOfferPanelViewModel::OnAdsOffered));
}

void AdsOfferPanelViewModel::Dispose()
{
    ReportToOpener(CloseWithCurrencyCollectPopup);
    // The reference is cleared only while it still points to this panel. If another panel has
    // registered itself in the meantime, its entry stays.
    if (const auto game = GameController::Instance(); game && game->CurrentAdsOfferPanelViewModel.Lock().get() == this)
        game->CurrentAdsOfferPanelViewModel = nullptr;
    BaseViewModel::Dispose();
}

void AdsOfferPanelViewModel::OnShowVideoAdsCommand()
{
    const auto offers = GameController::Instance()->AdsOfferService;
    // A tap that reaches the panel as its offer runs out starts nothing: the offer is gone, and a video now would
    // hold the next offer's clock for a reward that nobody pays.
    if (!offers || !offers->EnabledAdsOffer)
        return;
    // Raised before the video is asked for, because the offer does not run out while it is up. It
    // stays up when a video starts, and is lowered at the end of this method when none was ready.
    offers->GettingAdsReward = true;
    // The event name carries the enum's number, so Gems sends "click_offer_2". Reordering
    // OfferType would change the names of these events.
    TenjinService::SendEvent(fmt::format("click_offer_{}", static_cast<int>(Type.Get())), 1);
    if (AdsManager::IsRewardedVideoReady()) {
        AdsManager::DisplayRewardedAd(AdsManager::RewardType::AdsOffer, AdsManager::BoostType::None,
                                      std::string(EnumName(Type.Get())));
        return;
    }
    ShowAlert(GameController::HaveInternetConnection() ? AlertFactory::CreateVideoAdsNotReadyAlert()
                                                       : AlertFactory::CreateVideoAdsNotInterntAlert());
    offers->GettingAdsReward = false;
}

void AdsOfferPanelViewModel::OnAdsOffered()
{
    // Granting changes player data and the menu, so it waits for the main thread instead of
    // running inside the event's own call.
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(Weak(this, &AdsOfferPanelViewModel::Grant));
}

void AdsOfferPanelViewModel::Grant()
{
    const auto game = GameController::Instance();
    const auto offers = game ? game->AdsOfferService : nullptr;
    if (!offers)
        return;
    TenjinService::SendEvent(fmt::format("collect_offer_{}", static_cast<int>(Type.Get())), 1);
    // The currencies return at once because EarnCurrency closes the panel itself; the steps after
    // the switch belong to the other rewards. A type with no case, such as None after a reset,
    // pays nothing but still resets and closes.
    switch (offers->NextOfferType) {
    case OfferType::Gems:
    case OfferType::Tickets:
    case OfferType::Cash: return EarnCurrency();
    case OfferType::SpeedupSlot: SpeedUpSlot(); break;
    case OfferType::BoostUpTips: BoostUp(true); break;
    case OfferType::BoostUpSale: BoostUp(false); break;
    default: break;
    }
    // The reset wipes the type, the currency and the amount, so it has to come after the switch
    // that reads them.
    offers->ResetOffer();
    offers->GettingAdsReward = false;
    if (game->MainMenu())
        game->MainMenu()->ShowMainMenuBar = true;
    if (_wasShowingCustomers && game->CharacterService)
        game->CharacterService->ShowCharacters(true);
    DoClose();
}

void AdsOfferPanelViewModel::EarnCurrency()
{
    const auto game = GameController::Instance();
    const auto& offers = *game->AdsOfferService;
    const auto data = UserDataService();
    // The currency paid comes from RewardType, not from the offer type that led here. They are
    // separate fields of the service, so whoever draws an offer has to set them to match.
    switch (offers.RewardType) {
    case Currency::Gems: data->EarnGem(offers.RewardAmount, TransactionPlace::ADS); break;
    case Currency::Tickets: data->EarnTicket(offers.RewardAmount, TransactionPlace::ADS); break;
    case Currency::Cash: data->EarnCoin(offers.RewardAmount, TransactionPlace::ADS); break;
    case Currency::None: break;
    }
    game->QueuePopupService->EnqueuePopupState(Korrin::Services::QueuePopupState::AdsOfferReward);
    // Set before DoClose, because Dispose passes this flag on to the opener.
    CloseWithCurrencyCollectPopup = true;
    DoClose();
}

void AdsOfferPanelViewModel::SpeedUpSlot()
{
    const auto game = GameController::Instance();
    const auto data = UserDataService();
    const auto slots = game->MainMenu() ? game->MainMenu()->SlotPanel : nullptr;
    if (!data || !slots)
        return;
    // The loop runs over a copy, so a change to the slot list during a speed-up cannot invalidate
    // the iteration. Only filled slots with a product take part. The reduction is a fraction of
    // one: with 0.25 and 400 seconds remaining, the slot is passed 300.
    for (const auto& slot : std::vector(data->UserSlotList().Items()))
        if (slot->SlotState.Get() == DB::SlotState::IsFilled && slot->ProductId > 0)
            slots->SpeedUpSlot(slot, data->GetSlotRemainingTime(slot) * (1 - game->SpeedUpSlotsPercentReduced));
}

void AdsOfferPanelViewModel::BoostUp(bool tips)
{
    const auto game = GameController::Instance();
    const auto data = UserDataService();
    if (tips)
        data->AddTipsBoosterTime(static_cast<float>(game->TipsTimePeriodN));
    else
        data->AddSoldOutBoosterTime(static_cast<float>(game->SellFasterTimePeriodN));
    data->UpdateBoosterTimer();
    if (game->SoundService)
        game->SoundService->PlaySoundEffect("BoostAction");
}
