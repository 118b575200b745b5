#include "controller/GameController.h"
#include "engine/scene/SceneObject.h"
#include "features/store/QoxaBooster.h"
#include "features/store/SlotBoosterPanelViewModel.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseView.h"
#include "ui/framework/views/BaseViewController.h"
#include "world/furniture/FurnitureViewModel.h"
#include "world/overlays/ISlotBoosterPanel.h"

/// A booster kind: its picture, what it takes off, how many are held, its name, and the video that earns one.
class SlotBoosterElementView : public BaseCollectionViewCell<SlotBoosterElementViewModel> {
public:
    using Cell = SlotBoosterElementViewModel;

    Handle<Ui::Sprite> Icon;
    Handle<Ui::Label> AmountText, TimeText, NameText, DescriptionText, BonusText;
    Handle<Ui::Button> Btn;
    Handle<SceneObject> AdContainer, AddIcon, DescriptionContainer, NoAdTextContainer, Tick;

private:
    void Bind(BindingSet<Cell>& set) override
    {
        const auto cell = ViewModel();
        const auto& booster = *cell->QoxaBooster;
        const bool video = booster.IsVideo();
        AdContainer->SetActive(video);
        const auto row = booster.Booster();
        NameText->SetText(row ? row->DisplayName : "");
        DescriptionText->SetText(row ? row->Description : "");
        BonusText->SetText(booster.GetBonusText());
        set.Click(Btn, &Cell::TapCommand);
        set.Call(this, &SlotBoosterElementView::ShowSelected, &Cell::IsSelected);
        set.Active(NoAdTextContainer, &Cell::ShowsNoAd);
        set.Text(TimeText, &Cell::TimeText);
        set.From(cell->QoxaBooster).Call(this, &SlotBoosterElementView::ShowQuantity, &QoxaBooster::Quantity);
        // The video's wait and the day's chances count down on every game tick.
        _tickKey = fmt::format("SlotBoosterElementView{}", InstanceId());
        if (const auto game = GameController::Instance())
            game->AddGameTickAction(_tickKey, Weak(this, [this](float) {
                                        if (const auto model = ViewModel())
                                            model->UpdateTimer();
                                    }));
    }

    void OnDestroy() override
    {
        if (const auto game = GameController::Instance(); game && !_tickKey.empty())
            game->RemoveGameTickAction(_tickKey);
        BaseCollectionViewCell<SlotBoosterElementViewModel>::OnDestroy();
    }

    void ShowSelected(bool selected)
    {
        ViewModel()->ShowsNoAd = false;
        Icon->SetSpriteName(ViewModel()->IconName());
        DescriptionContainer->SetActive(selected);
        Tick->SetActive(selected);
    }

    void ShowQuantity(int quantity)
    {
        const bool video = ViewModel()->QoxaBooster->IsVideo();
        // The label sits on its pill.
        AmountText->GetTransform()->Parent()->GetObject()->SetActive(quantity >= 1 || !video);
        AmountText->SetText(std::to_string(quantity));
        AddIcon->SetActive(quantity < 1 && video);
    }

    std::string _tickKey;
};

DESCRIBE(SlotBoosterElementView)
{
    Base<BaseCollectionViewCell<SlotBoosterElementViewModel>>();
    FIELDS(Icon, AmountText, TimeText, NameText, DescriptionText, BonusText, Btn, AdContainer, AddIcon,
           DescriptionContainer, NoAdTextContainer, Tick);
}

/// The picker: the cells, the button that uses the selected booster, and the one that closes it. It stands in a popup
/// of its own for an order slot, and in its bubble for a display, which opens it afresh each time with `InitFor` and
/// whose view model it then keeps.
class SlotBoosterPanelView : public BaseView<SlotBoosterPanelViewModel>, public ISlotBoosterPanel {
public:
    using Panel = SlotBoosterPanelViewModel;

    Handle<SceneObject> Container;
    Handle<ViewKit::UICollectionView> SlotBoosterElementList;
    Handle<Ui::Button> ConfirmBtn, CloseBtn;
    /// The host whose wish to show the picker it serves.
    WeakPtr<::BaseViewModel> ParentViewModel;

    void ShowPanel(bool show) override
    {
        Container->SetActive(show);
        if (!show)
            if (const auto panel = ViewModel())
                panel->DisablePanel();
    }

    void InitFor(const Ptr<FurnitureViewModel>& display, DB::BoosterType type) override
    {
        ParentViewModel = display;
        if (_owned)
            _owned->Dispose();
        // The old cells stay bound until the new ones take their place: one of them may be the one that was tapped.
        _owned = New<Panel>();
        _owned->Init({.FurnitureHost = display, .Type = type});
        SetViewModel(_owned);
    }

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Items(SlotBoosterElementList, &Panel::SlotBoosterElementViewModelList);
        set.Click(ConfirmBtn, &Panel::ConfirmCommand);
        set.Click(CloseBtn, &Panel::CloseCommand);
        set.Call(this, &SlotBoosterPanelView::ShowTarget, &Panel::TargetBooster);
    }

    /// A bubble that goes with its picker open closes the picker, so that the piece's next bubble opens without it.
    void Dispose() override
    {
        if (const auto owned = std::exchange(_owned, nullptr)) {
            owned->DisablePanel();
            owned->Dispose();
        }
    }

    void ShowTarget(const Ptr<SlotBoosterElementViewModel>& target) { ConfirmBtn->SetInteractable(target != nullptr); }

    /// The view model that a bubble's picker made for itself; a popup's is its screen's.
    Ptr<Panel> _owned;
};

DESCRIBE(SlotBoosterPanelView)
{
    Base<BaseView<SlotBoosterPanelViewModel>, ISlotBoosterPanel>();
    FIELDS(Container, SlotBoosterElementList, ConfirmBtn, CloseBtn);
}

/// The picker of an order slot, in the middle of the screen over a shield.
class SlotBoosterPopupView : public BaseViewController<SlotBoosterPanelViewModel>, public IBnxModalVantorView {
public:
    Handle<SlotBoosterPanelView> SlotBoosterPanel;

private:
    void Bind(BindingSet<SlotBoosterPanelViewModel>&) override { SlotBoosterPanel->SetViewModel(ViewModel()); }
};

DESCRIBE(SlotBoosterPopupView)
{
    Base<BaseViewController<SlotBoosterPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/SlotBoosterPopupView"));
    FIELDS(SlotBoosterPanel);
}
