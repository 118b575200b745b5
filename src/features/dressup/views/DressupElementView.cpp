#include "features/dressup/views/DressupElementView.h"

#include "engine/scene/SceneObject.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "runtime/reflection/Describe.h"

using Cell = DressupElementViewModel;

void DressupElementView::Bind(BindingSet<Cell>& set)
{
    set.Click(SelectButton, &Cell::SelectCommand);
    set.Picture(Thumbnail, Announced{"DressupObject", &Cell::Thumbnail});
    set.Watch(this, &DressupElementView::ShowObject, &Cell::DressupObject);
    set.Watch(this, &DressupElementView::ShowState, &Cell::IsWearing);
    set.Watch(this, &DressupElementView::ShowState, &Cell::IsPreviewing);
    set.Click(DesignButton, &Cell::UnlockCommand);
    set.Active(CountdownTimerButton, &Cell::IsSubmittedItem);
    CountdownTimerButton->Clicked.Add(this, &DressupElementView::OpenCountdown);
    set.Watch(this, &DressupElementView::ShowDesignOffer, &Cell::ShowDesignHeader);
    set.Click(VideoUnlockButton, &Cell::ShowVideoPopupCommand);
}

void DressupElementView::ShowObject()
{
    const Cell& cell = *ViewModel();
    NameLabel->SetText(cell.Name);
    NameLabel->SetColor(Ui::Theme::ColorOf(cell.IsLocked ? "mute" : "ink"));
    Thumbnail->GetObject()->SetActive(!cell.Thumbnail.empty());
    Placeholder->SetSpriteName(cell.KindSprite);
    LockGroup->SetActive(cell.IsLocked);
    LockLabel->SetText(cell.LockText.empty() ? "Locked" : cell.LockText);
    ShowState();
}

void DressupElementView::ShowDesignOffer()
{
    const Cell& cell = *ViewModel();
    DesignButton->GetObject()->SetActive(cell.ShowDesignHeader && !cell.ShowVideoUnlockButton);
    VideoUnlockButton->GetObject()->SetActive(cell.ShowVideoUnlockButton);
    NewItemGroup->SetActive(cell.IsNewItem || cell.IsDesignNewItem);
    TimeLimitedGroup->SetActive(cell.IsTimeLimited || cell.IsDesignTimeLimited);
    DesignPriceLabel->SetText(cell.UnlockCost);
    DesignCurrencyIcon->SetSpriteName(cell.UnlockCostCurrency);
}

void DressupElementView::OpenCountdown()
{
    // The panel points at this card, from whichever side has room.
    Cell& cell = *ViewModel();
    const auto transform = GetTransform();
    cell.DressupElementViewLocalPosition = transform->LocalPosition();
    cell.ForRightArrowGlobalPosition = transform->Position();
    cell.ForLeftArrowGlobalPosition = transform->Position();
    cell.OpenCountdownPanelCommand.Execute();
}

void DressupElementView::ShowState()
{
    const Cell& cell = *ViewModel();
    WearingMark->SetActive(cell.IsWearing);
    TryingTag->SetActive(cell.IsPreviewing);
    GetComponent<Ui::Widget>()->SetOn(cell.IsWearing || cell.IsPreviewing);
}

void DressupElementView::OnLateFrame()
{
    const bool hasPicture = Thumbnail && Thumbnail->GetObject()->IsActiveSelf() && Thumbnail->MainTexture();
    if (Placeholder && Placeholder->GetObject()->IsActiveSelf() == hasPicture)
        Placeholder->GetObject()->SetActive(!hasPicture);
}

DESCRIBE(DressupElementView)
{
    Base<BaseView<DressupElementViewModel>>();
    FIELDS(SelectButton, Thumbnail, Well, NameLabel, LockLabel, Placeholder, WearingMark, TryingTag, LockGroup);
    FIELDS(DesignButton, DesignPriceLabel, DesignCurrencyIcon, CountdownTimerButton, VideoUnlockButton, NewItemGroup,
           TimeLimitedGroup);
}
