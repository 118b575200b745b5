#pragma once

#include "ui/framework/views/BaseView.h"
#include "world/furniture/FurnitureViewModel.h"
#include "world/overlays/ISlotBoosterPanel.h"
#include "world/overlays/WorldOverlay.h"

namespace Ui {
class Button;
class Label;
class ProgressBar;
class Widget;
}

/// Floats over a piece in the normal mode: over its top while it is selected, over its middle with a progress bar
/// while a finger holds it on the way to being moved. It tells what the piece sells, how many, at what price and
/// for how long yet, and offers to sell it all at once or faster; with boosters on, faster opens the picker of the
/// quick-sell boosters in the place of the stock details.
class FurnitureInfoView : public BaseView<FurnitureViewModel> {
public:
    Handle<ISlotBoosterPanel> SlotBoosterPanel;
    Handle<SceneObject> HighlightedView, SelectedView;
    Handle<Ui::ProgressBar> ProgressBar;
    Handle<SceneObject> NotShowActionButtonView, StockAvailableView, NoStockView;
    Handle<Ui::Label> StockName, Quantity, Price, SellTimeLabel, FunctionalFurnitureTipLabel, FurnitureName;
    Handle<Ui::Button> CheatOfflineSell, CheatCleanUp;
    Handle<Ui::Button> QuickSellButton;
    Handle<Ui::Label> QuickSellCost;
    Handle<Ui::Button> SpeedupSellButton;
    Handle<SceneObject> BoostedIcon;
    Handle<Ui::Button> InfoButton;
    Handle<SceneObject> InfoContainer;
    Handle<Ui::Label> InfoText;

    /// The selected look, or the one of a hold.
    void ShowSelected(bool selected);
    void ShowProgress(float progress);
    void OnInfoButtonClicked(bool value);

    /// Counts the estimate down by a second while the sold-out booster runs.
    void UpdateEstimatedSoldSeconds();

private:
    void OnLateFrame() override;
    void Bind(BindingSet<FurnitureViewModel>& set) override;
    void OnFakeEstimatedSoldSecondsChanged();
    void OnShowSlotBoosterOptionChanged();
    void OnRewardedVideoAvailbleChanged();
    void OnUpdateInfoChanged();
    /// The picker's cards are wider than the bubble, which widens to hold them while they show.
    void FitPicker();

    float _narrowWidth = 0;
    /// Late frames until the opened picker is drawn at its size, and the boutique may move to make room for it.
    int _framesToRoom = 0;
};
