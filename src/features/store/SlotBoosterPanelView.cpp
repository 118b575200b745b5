#include "engine/scene/SceneObject.h"
#include "features/store/QoxaBooster.h"
#include "features/store/SlotBoosterPanelViewModel.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseViewController.h"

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
        CallRepeating(0, 0.5f, Weak(this, [this] {
                          if (const auto model = ViewModel())
                              model->UpdateTimer();
                      }));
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
};

DESCRIBE(SlotBoosterElementView)
{
    Base<BaseCollectionViewCell<SlotBoosterElementViewModel>>();
    FIELDS(Icon, AmountText, TimeText, NameText, DescriptionText, BonusText, Btn, AdContainer, AddIcon,
           DescriptionContainer, NoAdTextContainer, Tick);
}

/// The picker: the cells, and the button that uses the selected booster.
class SlotBoosterPanelView : public BaseViewController<SlotBoosterPanelViewModel>, public IBnxModalVantorView {
public:
    using Panel = SlotBoosterPanelViewModel;

    Handle<ViewKit::UICollectionView> SlotBoosterElementList;
    Handle<Ui::Button> ConfirmBtn, CloseBtn;

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Items(SlotBoosterElementList, &Panel::SlotBoosterElementViewModelList);
        set.Click(ConfirmBtn, &Panel::ConfirmCommand);
        set.Click(CloseBtn, &Panel::CloseCommand);
        set.Call(this, &SlotBoosterPanelView::ShowTarget, &Panel::TargetBooster);
    }

    void ShowTarget(const Ptr<SlotBoosterElementViewModel>& target) { ConfirmBtn->SetInteractable(target != nullptr); }
};

DESCRIBE(SlotBoosterPanelView)
{
    Base<BaseViewController<SlotBoosterPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/SlotBoosterPanelView"));
    FIELDS(SlotBoosterElementList, ConfirmBtn, CloseBtn);
}
