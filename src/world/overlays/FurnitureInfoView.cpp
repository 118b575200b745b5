/*
 * Binds the view model to the bubble over a piece and keeps in step what plain bindings cannot
 * express. Bind sets up the bindings, then the watches and a repeating call, and runs three of the
 * handlers once by hand for the starting state. Two later paths meet in the late frame: the
 * booster picker's opening changes the bubble's width and starts a short count of frames, and
 * OnLateFrame fits the width, places the bubble by its piece and, when the count ends, may ask for
 * the boutique to move. The sell time label has two writers, its binding and the animated count.
 */
#include "world/overlays/FurnitureInfoView.h"

#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/catalogue/Product.h"
#include "data/user/UserData.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "foundation/converters/Converters.h"
#include "foundation/converters/DurationText.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/RectTransform.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "ui/framework/widgets/ShowIfThere.h"
#include "world/overlays/WorldOverlay.h"

namespace {

// The count on the label takes this long whatever the distance between its two figures.
constexpr float CountdownSeconds = 4;

// An empty duration text becomes "0s", so the sentence on the label does not break off before its
// figure.
std::string TimerText(float seconds)
{
    const auto text = DurationText(seconds, 2);
    return text.empty() ? "0s" : text;
}

}

void FurnitureInfoView::Bind(BindingSet<FurnitureViewModel>& set)
{
    using Model = FurnitureViewModel;
    using Korrin::Services::QoxaFurniture;
    const auto model = ViewModel();
    set.Active(NotShowActionButtonView, &Model::ShowActionButton).WithConversion(Converters::Not);
    // A product id of 0, or no value to read, hides the stock details.
    // OnShowSlotBoosterOptionChanged switches the same object and repeats the test on the id, so
    // the two conditions must be changed together.
    set.Active(StockAvailableView, &Model::FurnitureNew, &QoxaFurniture::OnSaleProductId)
        .WithConversion(Converters::GreaterThan, 0)
        .WithFallback(false);
    set.Active(NoStockView, Announced{"OnSaleProductId", &Model::ShowNoStockView});
    set.Text(FurnitureName, &Model::FurnitureNew, &QoxaFurniture::FurnitureInfo, &DB::Furniture::DisplayName);
    set.Text(StockName, &Model::DisplayProduct, &DB::Product::Name).WithFallback(std::string());
    set.Text(Quantity, &Model::DisplayQuantity).WithConversion(Converters::StringFormat, "Qty {0}").WithFallback(0);
    set.Text(Price, &Model::SellPrice).WithConversion(Converters::StringFormat, "{0}").WithFallback(0);
    set.Text(SellTimeLabel, &Model::EstimatedSoldSecondsText);
    // The sell time and the tip below hang on the same flag, one of them inverted, so they take
    // turns.
    set.Active(SellTimeLabel->GetObject(), &Model::HasFunctionalFurniture);
    set.Active(BoostedIcon, &Model::IsBoostMode);
    set.Text(FunctionalFurnitureTipLabel, &Model::FunctionalFurnitureMessage);
    set.Active(FunctionalFurnitureTipLabel->GetObject(), &Model::HasFunctionalFurniture)
        .WithConversion(Converters::Not);
    const auto game = GameController::Instance();
    const auto player = game ? game->UserDataService : nullptr;
    // The developer's shortcuts, for a player in the cheat mode only, which the developer's menu switches.
    if (const auto data = player ? player->UserData() : nullptr) {
        if (CheatOfflineSell)
            set.From(data).Active(CheatOfflineSell->GetObject(), &DB::UserData::IsCheating);
        if (CheatCleanUp)
            set.From(data).Active(CheatCleanUp->GetObject(), &DB::UserData::IsCheating);
    } else {
        SetActive(CheatOfflineSell, false);
        SetActive(CheatCleanUp, false);
    }
    set.Click(CheatOfflineSell, &Model::CheatOfflineSellCommand);
    set.Click(CheatCleanUp, &Model::CheatCleanUpCommand);
    set.Click(QuickSellButton, &Model::QuickSellCommand);
    set.Text(QuickSellCost, &Model::QuickSellCost);
    set.Click(SpeedupSellButton, &Model::SpeedUpSellCommand);
    set.Apply();

    AddDisposable(model->UpdateInfo.Watch(Weak(this, &FurnitureInfoView::OnUpdateInfoChanged)));
    if (player)
        AddDisposable(
            player->Watch("RewardedVideoAvailble", Weak(this, &FurnitureInfoView::OnRewardedVideoAvailbleChanged)));
    AddDisposable(
        model->IsShowSlotBoosterOptions.Watch(Weak(this, &FurnitureInfoView::OnShowSlotBoosterOptionChanged)));
    AddDisposable(
        model->Watch("FakeEstimatedSoldSeconds", Weak(this, &FurnitureInfoView::OnFakeEstimatedSoldSecondsChanged)));
    CallRepeating(1, 1, Weak(this, &FurnitureInfoView::UpdateEstimatedSoldSeconds));

    // ShowTags can hide this box but does not open it, so the box starts closed here and opens
    // through OnInfoButtonClicked.
    SetActive(InfoContainer, false);
    OnUpdateInfoChanged();
    OnRewardedVideoAvailbleChanged();
    OnShowSlotBoosterOptionChanged();
}

void FurnitureInfoView::ShowSelected(bool selected)
{
    SetActive(HighlightedView, !selected);
    SetActive(SelectedView, selected);
}

void FurnitureInfoView::ShowProgress(float progress)
{
    if (ProgressBar)
        ProgressBar->SetValue(progress);
}

void FurnitureInfoView::OnInfoButtonClicked(bool value)
{
    SetActive(InfoContainer, value);
}

// Does nothing while the booster has less than 1 left or the estimate is used up. With the booster
// running, an estimate of 3 becomes 2, 1 and 0 on successive calls and then stays there.
void FurnitureInfoView::UpdateEstimatedSoldSeconds()
{
    const auto model = ViewModel();
    const auto game = GameController::Instance();
    if (!model || !game || !game->UserDataService || game->UserDataService->SoldOutBoosterRemainTime.Get() < 1 ||
        model->EstimatedSoldSeconds <= 0)
        return;
    model->EstimatedSoldSeconds = model->EstimatedSoldSeconds - 1;
}

// Runs the label from the old figure to the new one without touching the model's estimate. At the
// end IsAnimating is cleared and the text is written from EstimatedSoldSeconds, which may have
// moved on meanwhile, not from the figure that the count ran to.
void FurnitureInfoView::OnFakeEstimatedSoldSecondsChanged()
{
    const auto model = ViewModel();
    if (!model || !SellTimeLabel)
        return;
    // The steps and the end hold the label weakly: the overlay may go before the count does.
    Tweens::Float(model->FakeEstimatedSoldSecondsFrom, model->FakeEstimatedSoldSeconds, CountdownSeconds,
                  Weak(this,
                       [this](float seconds) {
                           SellTimeLabel->SetText("[000000]Sells out in approx [-][27b200]" + TimerText(seconds) +
                                                  "[-]");
                       }))
        .OnComplete(Weak(this, [this] {
            // Asked for again, as the view model may be gone by the time the count ends.
            const auto model = ViewModel();
            if (!model)
                return;
            model->IsAnimating = false;
            SellTimeLabel->SetText("[000000]Sells out in approx " + TimerText(model->EstimatedSoldSeconds) + "[-]");
        }));
}

// Opening shows the panel, hides the stock details and fills the list afresh; closing brings the
// details back only if a product is on sale. With id 7 they return, with id 0 they stay hidden.
void FurnitureInfoView::OnShowSlotBoosterOptionChanged()
{
    const auto model = ViewModel();
    if (!model || !SlotBoosterPanel)
        return;
    const bool show = model->IsShowSlotBoosterOptions;
    SlotBoosterPanel->ShowPanel(show);
    // The booster picker takes the place of the stock details.
    SetActive(StockAvailableView, model->FurnitureNew->OnSaleProductId >= 1 && !show);
    if (show)
        SlotBoosterPanel->InitFor(model, DB::BoosterType::QuickSellSingle);
    // OnLateFrame takes this from 2 to 1 to 0 and acts on reaching 0, so the move is considered on
    // the second late frame. Closing the picker before then sets it to 0 and calls the move off.
    _framesToRoom = show ? 2 : 0;
    FitPicker();
}

void FurnitureInfoView::FitPicker()
{
    const auto bubble = Ui::RectTransform::Of(*GetObject());
    const auto picker = SlotBoosterPanel.As<Component>();
    if (!bubble || !picker)
        return;
    // Remembered before the first widening. Read later, it could be the widened figure, and the
    // bubble would not shrink back.
    if (_narrowWidth <= 0)
        _narrowWidth = bubble->Rules().Size[0].Amount;
    // Measured without a bound, so the bubble's present width does not limit the answer. With a
    // narrow width of 300, a picker of 420 and side padding of 40 in all, the bubble becomes 460
    // wide; a picker of 200 leaves it at 300.
    const auto panel = Ui::RectTransform::Of(*picker->GetObject());
    const auto model = ViewModel();
    float width = _narrowWidth;
    if (panel && model && model->IsShowSlotBoosterOptions)
        width = std::max(width, panel->Measure(Ui::Unbounded).X + bubble->Rules().Padding.Sum().X);
    // This runs every late frame, so the width is set only when it differs.
    if (bubble->Rules().Size[0].Amount != width)
        bubble->SetWidth(width);
}

// Without a game or player service the video counts as unavailable and the button is hidden.
void FurnitureInfoView::OnRewardedVideoAvailbleChanged()
{
    const auto game = GameController::Instance();
    const bool available = game && game->UserDataService && game->UserDataService->RewardedVideoAvailble();
    // The template's layout makes room for the button.
    SetActive(SpeedupSellButton, available);
}

void FurnitureInfoView::OnUpdateInfoChanged()
{
    if (const auto model = ViewModel())
        WorldOverlay::ShowTags(*model, InfoButton, InfoText, InfoContainer);
}

void FurnitureInfoView::OnLateFrame()
{
    // Repeated each frame because the picker's measured width may change after it opens.
    FitPicker();
    const auto model = ViewModel();
    // The screen area that the bubble shares with its piece, in square pixels; 0 also when the
    // bubble is not drawn yet or could not be placed.
    const float covered = WorldOverlay::KeepOverPiece(*this, model.get());
    // Opened, the picker widens the bubble past where it can stand by its piece on a small screen: the boutique then
    // moves to show the two side by side, once, as the player would move it to see the piece the picker is for.
    if (_framesToRoom > 0 && --_framesToRoom == 0 && covered > 0 && model && model->IsShowSlotBoosterOptions)
        WorldOverlay::MakeRoomBeside(*this, *model);
}

DESCRIBE(FurnitureInfoView)
{
    Base<BaseView<FurnitureViewModel>>();
    FIELDS(SlotBoosterPanel, HighlightedView, SelectedView, ProgressBar, NotShowActionButtonView, StockAvailableView,
           NoStockView, StockName, Quantity, Price, SellTimeLabel, FunctionalFurnitureTipLabel, FurnitureName,
           CheatOfflineSell, CheatCleanUp, QuickSellButton, QuickSellCost, SpeedupSellButton, BoostedIcon, InfoButton,
           InfoContainer, InfoText);
    METHODS(OnInfoButtonClicked);
    // These are names in strings, so a renamed field must be renamed here too. SellTimeLabel is
    // not among them, and Bind takes its object without a test.
    Mark(OptionalReferences{{"CheatOfflineSell", "CheatCleanUp", "BoostedIcon", "InfoButton", "InfoContainer",
                             "InfoText", "SpeedupSellButton"}});
}
