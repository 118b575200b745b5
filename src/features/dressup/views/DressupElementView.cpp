/*
 * Keeps one grid card in step with its cell's view model. Commands and simple values are bound
 * directly, while looks that combine several values go through Show methods that read them all
 * anew. ShowObject redraws the card for a new object and ends in ShowState, which ends in
 * ShowInfoButton; ShowRefreshed ends there too, after ShowDesignOffer. ShowInfoButton also works
 * out itemUsed, which OnInfoTapped reads later to tell whether a tap opens the countdown. The info
 * overlay follows hover instead.
 */
#include "features/dressup/views/DressupElementView.h"

#include "app/GameController.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/contests/ContestRequirement.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/contests/ContestRequirementService.h"
#include "features/dressup/CurrentlyWornItem.h"
#include "features/dressup/DressupViewModel.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/EventListener.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

using Cell = DressupElementViewModel;

void DressupElementView::Bind(BindingSet<Cell>& set)
{
    set.Click(SelectButton, &Cell::SelectCommand);
    set.Picture(Thumbnail, Announced{"DressupObject", &Cell::Thumbnail});
    set.Watch(this, &DressupElementView::ShowObject, &Cell::DressupObject);
    // Both flags lead to the same method, which reads the two together, so the order in which they
    // change does not matter.
    set.Watch(this, &DressupElementView::ShowState, &Cell::IsWearing);
    set.Watch(this, &DressupElementView::ShowState, &Cell::IsPreviewing);
    set.Click(DesignButton, &Cell::UnlockCommand);
    set.Active(CountdownTimerButton, &Cell::IsSubmittedItem);
    CountdownTimerButton->Clicked.Add(this, &DressupElementView::OpenCountdown);
    set.Watch(this, &DressupElementView::ShowDesignOffer, &Cell::ShowDesignHeader);
    set.Click(VideoUnlockButton, &Cell::ShowVideoPopupCommand);
    set.Active(DiscountVideoButton, &Cell::ShowDiscountVideoButton);
    set.Text(DiscountVideoText, &Cell::DiscountVideoText);
    set.Click(DiscountVideoButton, &Cell::PlayDiscountVideoCommand);
    set.Watch(this, &DressupElementView::ShowDiscountVideoPrice, &Cell::UpdateByDiscountVideo);
    set.Watch(this, &DressupElementView::ShowRefreshed, &Cell::RefreshNow);
    InfoContainer->SetActive(false);
    InfoButton->Clicked.Add(this, &DressupElementView::OnInfoTapped);
    Ui::EventListener::Get(InfoButton->GetObject())->Hovered.Add(this, [this](const Handle<SceneObject>&, bool over) {
        if (over)
            EnableInfo();
        else
            DisableInfo();
    });
}

void DressupElementView::ShowObject()
{
    const Cell& cell = *ViewModel();
    NameLabel->SetText(cell.Name);
    NameLabel->SetColor(Ui::Theme::ColorOf(cell.IsLocked ? "mute" : "ink"));
    // With an empty thumbnail name the picture's object is turned off, which OnLateFrame takes as
    // having no picture, so the kind's sprite stands in.
    Thumbnail->GetObject()->SetActive(!cell.Thumbnail.empty());
    Placeholder->SetSpriteName(cell.KindSprite);
    LockGroup->SetActive(cell.IsLocked);
    LockLabel->SetText(cell.LockText.empty() ? "Locked" : cell.LockText);
    // The overlay belongs to the object it was opened for.
    DisableInfo();
    // The next object may be worn or tried on just as the last one was, so the marks and the info
    // button are refreshed here without waiting for either flag to change.
    ShowState();
}

// At most one of the two buttons shows, and the video one wins: with ShowDesignHeader and
// ShowVideoUnlockButton both true, DesignButton is off and VideoUnlockButton on. The call from
// ShowRefreshed picks up changes to the other values read here, which Bind does not watch.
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

void DressupElementView::ShowDiscountVideoPrice(bool cut)
{
    // A price cut by a video stands out in the colour of what is done.
    const Cell& cell = *ViewModel();
    if (cut)
        DesignPriceLabel->SetText(cell.UnlockCost);
    DesignPriceLabel->SetColor(Ui::Theme::ColorOf(cut ? "teal" : "ink"));
}

void DressupElementView::ShowRefreshed()
{
    const Cell& cell = *ViewModel();
    const auto object = cell.DressupObject.Get();
    // Compares the object's own flag and calls SetActive only on a difference, so repeated
    // refreshes leave alone what already stands right.
    const auto setActive = [](const Handle<SceneObject>& widget, bool active) {
        if (widget->IsActiveSelf() != active)
            widget->SetActive(active);
    };
    setActive(NeverOrderedContainer, cell.DisplayNeverOrdered);
    if (object) {
        ItemId = object->GetItemId();
        // What is hers already, or worn as it stands, is never offered at a discount.
        const bool owned =
            UserDataService::Instance()->HasUserUnlockItem(*object) || object.As<CurrentlyWornItem>() != nullptr;
        setActive(DiscountContainer, cell.IsDailyOnSaleItem && !owned);
        DiscountLabel->SetText(fmt::format("{}% off", cell.DiscountPercent));
    } else {
        setActive(DiscountContainer, false);
    }
    ShowDesignOffer();
    ShowInfoButton();
}

// A product has the button while worn, or outside the VIP shop while it has an offer. Anything
// else has it while worn or, when tried on, in the VIP shop outright and elsewhere only with an
// offer. So a look tried on without an offer has the button in the VIP shop but not on another
// tab.
void DressupElementView::ShowInfoButton()
{
    const Cell& cell = *ViewModel();
    const auto object = cell.DressupObject.Get();
    const auto screen = cell.getDressupViewModel();
    const bool isVipShop = screen && screen->SelectedTab == DressupViewModel::Tab::VipShop;
    const bool offers = (cell.ShowDesignHeader && !cell.ShowVideoUnlockButton) || cell.ShowVideoUnlockButton;
    // A look, pose or expression names itself only while it is tried on.
    const bool showsName = !cell.IsProduct && cell.IsPreviewing;
    bool shown = false;
    if (object && cell.IsProduct)
        shown = cell.IsWearing || (!isVipShop && offers);
    else if (object)
        shown = cell.IsWearing || (isVipShop ? showsName : offers && showsName);
    InfoButton->GetObject()->SetActive(shown);

    // Worn in a contest that lets nothing be entered twice, lately entered: the button tells how long it waits.
    itemUsed = false;
    if (object && cell.IsSubmittedItem && cell.IsWearing && screen && screen->IsContest) {
        const auto game = GameController::Instance();
        const auto requirements = game && game->ContestRequirementService
                                      ? game->ContestRequirementService->CurrentContestRequirements()
                                      : std::vector<Ptr<DB::ContestRequirement>>{};
        // An empty list counts as allowing reuse, since all_of is true of no elements. With
        // AllowReuse true, true and false on three requirements, the single false makes itemUsed
        // true.
        const bool reuseAllowed = std::ranges::all_of(
            requirements, [](const Ptr<DB::ContestRequirement>& requirement) { return requirement->AllowReuse; });
        itemUsed = !reuseAllowed;
    }
    if (object)
        InfoContainer->SetActive(false);
}

void DressupElementView::EnableInfo()
{
    if (IsUpdatedInfo) {
        InfoContainer->SetActive(true);
        if (const auto object = ViewModel()->DressupObject.Get())
            object->IsShowingInfo = true;
    }
    OnUpdateInfoChanged();
}

void DressupElementView::DisableInfo()
{
    InfoContainer->SetActive(false);
    if (const auto model = ViewModel())
        if (const auto object = model->DressupObject.Get())
            object->IsShowingInfo = false;
}

void DressupElementView::OnUpdateInfoChanged()
{
    // Both texts are cleared first because UpdateInfoText can return without writing InfoText, and
    // the previous object's tags would then remain.
    InfoText->SetText("");
    InfoName->SetText("");
    if (const auto object = ViewModel()->DressupObject.Get()) {
        InfoName->SetText(ViewModel()->Name);
        UpdateInfoText(UserDataService::Instance()->GetItem(object->GetItemId()));
    } else {
        Log::Error("DressupObject  is null");
    }
    IsUpdatedInfo = true;
}

void DressupElementView::UpdateInfoText(const Ptr<DB::Item>& item)
{
    if (item) {
        const auto data = UserDataService::Instance();
        const auto features = item->GetFeatureTagIds();
        const auto colours = item->GetColorTagIds();
        // Feature names come first, then colour names. Trim drops the joining space when one side
        // is empty: no features and the colour "Red" give " Red", shown as "Red".
        InfoText->SetText(Strings::Trim(data->GetFeatureTagNames({features.begin(), features.end()}) + " " +
                                        data->GetColorTagNames({colours.begin(), colours.end()})));
        return;
    }
    // Poses and expressions may come without an item: they keep the button, with the name alone in
    // the overlay. For anything else a missing item is logged, and both button and overlay go.
    const auto object = ViewModel()->DressupObject.Get();
    if (object &&
        (object->GetUnlockType() == UnlockTypeEnum::Pose || object->GetUnlockType() == UnlockTypeEnum::Expression))
        return;
    Log::Error("Item null");
    InfoButton->GetObject()->SetActive(false);
    DisableInfo();
}

void DressupElementView::OnInfoTapped()
{
    if (itemUsed)
        OpenCountdown();
}

void DressupElementView::OpenCountdown()
{
    // The panel points at this card from whichever side has room.
    Cell& cell = *ViewModel();
    // The card's place and both arrow points are stored before the command runs, so that what it
    // opens can be placed by this card.
    cell.DressupElementViewLocalPosition = DressupAssetElementViewObject->GetTransform()->LocalPosition();
    cell.ForRightArrowGlobalPosition = ForRightArrowObject->GetTransform()->Position();
    cell.ForLeftArrowGlobalPosition = ForLeftArrowObject->GetTransform()->Position();
    cell.OpenCountdownPanelCommand.Execute();
}

void DressupElementView::ShowState()
{
    const Cell& cell = *ViewModel();
    WearingMark->SetActive(cell.IsWearing);
    TryingTag->SetActive(cell.IsPreviewing);
    GetComponent<Ui::Widget>()->SetOn(cell.IsWearing || cell.IsPreviewing);
    ShowInfoButton();
}

void DressupElementView::OnLateFrame()
{
    // An active thumbnail still counts as no picture until its texture is there. The test below is
    // true only when placeholder and picture are both on or both off, so a card that is already
    // settled makes no SetActive call.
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
    FIELDS(DiscountVideoButton, DiscountVideoText, DiscountContainer, DiscountLabel, NeverOrderedContainer, InfoButton,
           InfoContainer, InfoName, InfoText, DressupAssetElementViewObject, ForRightArrowObject, ForLeftArrowObject);
}
