#include "features/orders/SlotPanelViewModel.h"

#include "controller/GameController.h"
#include "data/boutique/Slot.h"
#include "data/catalogue/Product.h"
#include "data/user/UserSlot.h"
#include "device/RewardedVideo.h"
#include "features/orders/OrderStatistics.h"
#include "features/store/AdsManager.h"
#include "features/store/BoosterService.h"
#include "features/store/SlotBoosterPanelViewModel.h"
#include "foundation/sound/SoundService.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "world/FurnitureMessages.h"

using DB::SlotState;
using Vessa::Threading::UIThreadDispatcher;

namespace {

/// A video finishes an order that has less than this to go.
constexpr float ShortOrderSeconds = 600;

std::pair<int, float> PlaceInBar(const Ptr<DB::UserSlot>& slot)
{
    switch (slot->SlotState) {
    case SlotState::IsStocking: return {0, 0};
    case SlotState::IsReady: return {1, 0};
    case SlotState::IsFilled: return {2, slot->ReceiveTime};
    case SlotState::Empty: return {3, 0};
    default: return {4, slot->Slot->UnlockGemCost};
    }
}

}

void SlotPanelViewModel::Init()
{
    ReloadSlotList(false);
    _timer = UIThreadDispatcher::Instance()->EnqueueOnMainThread(CountSeconds());
    AddDisposable(GameController::Instance()->CurrentBoutiqueChanged.Subscribe(this, [this] { ReloadSlotList(true); }));
    AddDisposable(AdsManager::SpeedUpSlotEvent.Subscribe(this, &SlotPanelViewModel::OnSpeededUpSlot));
    AddDisposable(IsShow.Watch(Weak(this, [this] {
        if (!IsShow)
            Select(nullptr);
    })));
    // Whatever the boutique's pieces turn to, a waiting order's options close.
    Subscribe<FurnitureCollectionViewChangeModeMessage>(
        this, [this](const FurnitureCollectionViewChangeModeMessage&) { Select(nullptr); });
}

void SlotPanelViewModel::Dispose()
{
    UIThreadDispatcher::RemoveTaskFromMainThread(std::exchange(_timer, {}));
    BaseViewModel::Dispose();
}

Routine SlotPanelViewModel::CountSeconds()
{
    while (true) {
        UpdateSlotsTime();
        co_yield ContinueAfterSeconds{1};
    }
}

void SlotPanelViewModel::ReloadSlotList(bool isChangeBoutique)
{
    // Whoever was carrying the stock of the boutique left has gone with it.
    if (isChangeBoutique)
        for (const auto& cell : SlotList)
            if (cell->UserSlot->SlotState.Get() == SlotState::IsStocking)
                cell->UserSlot->SlotState = SlotState::IsReady;
    const auto slots =
        SortedBy(UserDataService()->GetSlotListByBoutiqueId(GameController::Instance()->CurrentBoutiqueId), PlaceInBar);
    if (isChangeBoutique)
        for (const auto& slot : slots)
            if (slot->SlotState.Get() == SlotState::IsStocking)
                UserDataService()->UpdateSlotState(slot);
    // The cells are made anew: the options of the old one, which nothing counts down any more, would stay open on an
    // order that may have turned ready since, and rush it for gems.
    Select(nullptr);
    SlotList.Reset(Mapped(slots, [this](const auto& slot) { return New<SlotElementViewModel>(Self(this), slot); }));
    // A bar reloaded while it is shortened stays quiet.
    if (ShortenList)
        RefreshSlotText(false);
    UpdateSlotsTime();
    if (isChangeBoutique)
        ScrollToSlotNumber = 0;
}

void SlotPanelViewModel::UpdateSlotsTime()
{
    int ready = 0;
    for (const auto& cell : std::vector(SlotList.Items())) {
        cell->UpdateRemainingTime();
        ready += cell->UserSlot->SlotState.Get() == SlotState::IsReady;
    }
    ReadySlotCount = ready;
    if (const auto cell = SelectedSlot.Get(); cell && cell->RemainingTime > 0)
        RushGemCost = UserDataService()->RushSlotGemCost(cell->UserSlot);
    else if (cell)
        Select(nullptr);
}

void SlotPanelViewModel::RefreshSlotText(bool show)
{
    for (const auto& cell : SlotList)
        cell->Show(show);
}

void SlotPanelViewModel::Select(const Ptr<SlotElementViewModel>& cell)
{
    SelectedSlot = cell;
    IsShowSlotBoosterOptions = false;
    IsShowSlotOptions = static_cast<bool>(cell);
    RushGemCost = cell ? UserDataService()->RushSlotGemCost(cell->UserSlot) : 0;
    CanSpeedUp = cell && (AreBoostersOn() || cell->Product.Get());
}

bool SlotPanelViewModel::AreBoostersOn()
{
    const auto game = GameController::Instance();
    return game && game->BoosterService && game->BoosterService->Enable;
}

Ptr<DB::UserSlot> SlotPanelViewModel::FirstEmptySlot() const
{
    const auto cell = FirstOrDefault(SlotList.Items(), [](const auto& candidate) {
        return candidate->UserSlot->SlotState.Get() == SlotState::Empty;
    });
    return cell ? cell->UserSlot : nullptr;
}

int SlotPanelViewModel::IndexOfSlot(const Ptr<DB::UserSlot>& slot) const
{
    return FindIndex(SlotList.Items(), [&](const auto& cell) { return cell->UserSlot->SlotId == slot->SlotId; });
}

void SlotPanelViewModel::Rush()
{
    const auto cell = SelectedSlot.Get();
    if (!cell)
        return;
    const int gems = RushGemCost;
    const auto secondsLeft = std::make_shared<float>(0.0f);
    const auto rush = [slot = cell->UserSlot, secondsLeft] {
        *secondsLeft = UserDataService()->GetSlotRemainingTime(slot);
        UserDataService()->RushSlot(slot);
    };
    _payments.Spend({gems, true}, TransactionPlace::RUSH,
                    Keep(this,
                         [this, cell, gems, secondsLeft](bool paid) {
                             if (paid) {
                                 UpdateSlotsTime();
                                 // An order whose product the game data has lost is rushed all the same, with
                                 // nothing to book it under.
                                 if (const auto product = cell->Product.Get())
                                     OrderStatistics::Rushed(*product, gems, *secondsLeft);
                             }
                             Select(nullptr);
                         }),
                    {}, rush);
}

void SlotPanelViewModel::SpeedUp()
{
    if (!SelectedSlot.Get())
        return;
    if (AreBoostersOn()) {
        IsShowSlotOptions = false;
        IsShowSlotBoosterOptions = true;
        SlotBoosterPanelViewModel::ShowForSlot(Self(this), SelectedSlot->UserSlot);
        return;
    }
    // An order whose product the game data has lost is offered no video: its reward would pay nothing.
    if (!SelectedSlot->Product.Get())
        return;
    Log::Warning("SpeedUp->Is Video Available: {}", Value(RewardedVideo::IsAvailable()));
    OrderStatistics::AskedToSpeedUp();
    if (RewardedVideo::IsAvailable()) {
        AdsManager::SpeedUpSlot = SelectedSlot->UserSlot;
        AdsManager::DisplayRewardedAd(AdsManager::RewardType::SpeedupSlot);
    } else {
        ShowAlert(GameController::HaveInternetConnection() ? AlertFactory::CreateVideoAdsNotReadyAlert()
                                                           : AlertFactory::CreateVideoAdsNotInterntAlert());
    }
}

void SlotPanelViewModel::OnSpeededUpSlot(const Ptr<DB::UserSlot>& slot)
{
    // A video speeds up only an order whose product is known: one whose product the game data has lost waits, or is
    // rushed.
    if (!slot || slot->IsEmpty() || !UserDataService()->GetProduct(slot->ProductId))
        return;
    const float secondsLeft = UserDataService()->GetSlotRemainingTime(slot);
    SpeedUpSlot(slot, secondsLeft < ShortOrderSeconds
                          ? secondsLeft
                          : secondsLeft * GameController::Instance()->SpeedUpSlotsPercentReduced);
    OrderStatistics::SpedUpByVideo();
}

void SlotPanelViewModel::SpeedUpSlot(const Ptr<DB::UserSlot>& slot, float timeToDecrease)
{
    const int index = IndexOfSlot(slot);
    // The count on the cell runs down from what it showed.
    const float before = index >= 0 ? SlotList[index]->RemainingTime.Get() : 0.0f;
    UserDataService()->SpeedUpSlot(slot, Truncate(std::max(timeToDecrease, 0.0f)));
    if (index >= 0) {
        UpdateSlotsTime();
        SlotList[index]->FakeRemainingTime = before;
        GameController::Instance()->SoundService->PlaySoundEffect(
            Korrin::Services::SoundService::QoxaSoundFx::BoostAction);
    }
}

void SlotPanelViewModel::Remove()
{
    const auto cell = SelectedSlot.Get();
    if (!cell)
        return;
    const auto product = cell->Product.Get();
    // Through a take-back: saved alone, a discard that failed showed the slot empty while the save kept the order,
    // which came back at the next start.
    const auto data = UserDataService();
    data->Atomically([&] { data->RemoveAsset(cell->UserSlot); });
    // Told once the save holds it: a discard that failed is no discard.
    if (product)
        OrderStatistics::Discarded(*product);
    ReloadSlotList(false);
}
