/*
 * Binds the capacity panel and its cells to their view models and plays the banner that follows a
 * paid expansion. The panel hands each cell its own view model; the cell then drops references
 * outside itself and binds what is left. Taps go out as commands, while writes to watched
 * properties come back as layout requests or as the start of the banner. The end of the banner is
 * reported to the cell's view model, which waits for it before it accepts another confirm.
 */
#include "features/build/FurnitureCapacityView.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "foundation/converters/Converters.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Layout.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"

using Element = FurnitureCapacityElementViewModel;
using Panel = FurnitureCapacityViewModel;

namespace {

// The banner slides in, stays and slides out again: 0.5 + 2 + 0.5, so the finish command runs
// about 3 seconds after the start.
constexpr float BannerMoveSeconds = 0.5f;
constexpr float BannerStaySeconds = 2;

}

void FurnitureCapacityElementView::Bind(BindingSet<Element>& set)
{
    // The cells share one template, where a name that one cell lacks finds another cell's object: a cell binds only
    // the buttons and labels inside it, so that a tap pays or opens once. The banner lies outside by design.
    const auto keepOwn = [this](auto& reference) {
        // An emptied handle makes the matching test below skip its binding, so these calls have to
        // come before the first binding.
        if (reference && !reference->GetTransform()->IsInside(GetTransform()))
            reference = {};
    };
    keepOwn(LabelCurrentOccupied);
    keepOwn(LabelCurrentMax);
    keepOwn(CoinPriceLabel);
    keepOwn(GemPriceLabel);
    keepOwn(ImageFurnitureTypeIcon);
    keepOwn(CurrencyIcon);
    keepOwn(TextureFurnitureTypeIcon);
    keepOwn(BuyCapacity);
    keepOwn(ConfirmCoinBtn);
    keepOwn(ConfirmGemBtn);
    keepOwn(CancelBtn);
    if (LabelCurrentOccupied)
        set.Text(LabelCurrentOccupied, &Element::CurrentOccupiedCapacity);
    if (LabelCurrentMax)
        set.Text(LabelCurrentMax, &Element::CurrentMaxCapacity);
    if (BuyCapacity)
        set.Click(BuyCapacity, &Element::OnSelectCommand);
    if (ImageFurnitureTypeIcon)
        set.SpriteName(ImageFurnitureTypeIcon, &Element::FurnitureTypeIcon);
    if (TextureFurnitureTypeIcon)
        set.Picture(TextureFurnitureTypeIcon, &Element::FurnitureTypeIcon);
    set.Active(GetObject(), &Element::Active);
    if (ConfirmCoinBtn) {
        // A price of 0 hides its button: a next level for 500 coins and 0 gems offers only the
        // coin button. The gem button follows the same rule.
        set.Active(ConfirmCoinBtn, &Element::CoinPrice).WithConversion(Converters::GreaterThan, 0);
        set.Click(ConfirmCoinBtn, &Element::OnConfirmCoinCommand);
    }
    if (CoinPriceLabel)
        set.Text(CoinPriceLabel, &Element::CoinPrice);
    if (ConfirmGemBtn) {
        set.Active(ConfirmGemBtn, &Element::GemPrice).WithConversion(Converters::GreaterThan, 0);
        set.Click(ConfirmGemBtn, &Element::OnConfirmGemCommand);
    }
    if (GemPriceLabel)
        set.Text(GemPriceLabel, &Element::GemPrice);
    if (CancelBtn) {
        set.Active(CancelBtn, &Element::ShowConfirmCancel);
        set.Click(CancelBtn, &Element::OnCancelCommand);
    }
    // The container stands for the whole banner: its icon, thumbnail and message are used without
    // a test of their own, so a template that has the container must have those three too.
    if (ExpandBoutiqueCongratsContainer) {
        set.Picture(BoutiqueSmallThumbnail, &Element::ExpandBoutiqueCongratsThumbnail);
        set.Text(ExpandBoutiqueCongratsMessage, &Element::ExpandBoutiqueCongratsMessage);
        set.Watch(this, &FurnitureCapacityElementView::PlayCongrats, &Element::ShowExpandBoutiqueCongrats);
        set.Watch(
            this,
            [this] {
                if (Grid)
                    Grid->RepositionLater();
            },
            &Element::UpdateGrid);
        ExpandBoutiqueCongratsContainer->SetActive(ViewModel()->ShowExpandBoutiqueCongrats);
    }
    if (Grid)
        Grid->RepositionLater();
}

void FurnitureCapacityElementView::PlayCongrats(bool isShown)
{
    // A write of false does not cut a running banner short; the sequence below closes it.
    if (!isShown)
        return;
    const Element& cell = *ViewModel();
    ExpandBoutiqueCongratsContainer->SetActive(true);
    // Exactly one of the two pictures shows. The thumbnail's image comes from the binding, whereas
    // the fallback icon is named here, just when it is needed.
    const bool hasThumbnail = !cell.ExpandBoutiqueCongratsThumbnail.Get().empty();
    ExpandBoutiqueCongratsIcon->GetObject()->SetActive(!hasThumbnail);
    BoutiqueSmallThumbnail->GetObject()->SetActive(hasThumbnail);
    if (!hasThumbnail)
        ExpandBoutiqueCongratsIcon->SetSpriteName(cell.ExpandBoutiqueCongratsIcon);
    const auto banner = ExpandBoutiqueCongratsContainer->GetTransform();
    // Read before the move starts, as it is the place to return to. The view model refuses
    // confirms until the banner is back, so a second play does not take a halfway position for the
    // parked one.
    const Vector3 parked = banner->LocalPosition();
    Tweens::Sequence()
        .Append(Tweens::LocalMove(banner, Vector3{}, BannerMoveSeconds).SetEase(Ease::Linear))
        .AppendInterval(BannerStaySeconds)
        .Append(Tweens::LocalMove(banner, parked, BannerMoveSeconds).SetEase(Ease::Linear))
        .AppendCallback(Weak(this, [this] {
            // Runs only if the view still exists. The view model is asked for anew, because the
            // cell may have lost it during the banner.
            ExpandBoutiqueCongratsContainer->SetActive(false);
            if (const auto element = ViewModel())
                element->OnCongratsFinishCommand.Execute();
        }));
}

void FurnitureCapacityView::Bind(BindingSet<Panel>& set)
{
    set.Context(RackCapacityElement, &Panel::RackCapacityElementViewModel);
    set.Context(TableCapacityElement, &Panel::TableCapacityElementViewModel);
    set.Context(ExpandBoutiqueCapacityElement, &Panel::ExpandBoutiqueCapacityElementViewModel);
    // Queued rather than run inside the binding; the weak capture drops the refresh when the view
    // is gone before its turn comes.
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(Weak(this, [this] {
        const auto panel = ViewModel();
        panel->RackCapacityElementViewModel.Get()->RefreshOccupied();
        panel->TableCapacityElementViewModel.Get()->RefreshOccupied();
        panel->ExpandBoutiqueCapacityElementViewModel.Get()->RefreshOccupied();
    }));
    set.Watch(this, &FurnitureCapacityView::RefreshGrid, &Panel::TriggerRefreshGrid);
}

// Takes no value: the write to the trigger is the signal, whatever was written.
void FurnitureCapacityView::RefreshGrid()
{
    if (Grid)
        Grid->Reposition();
}

DESCRIBE(FurnitureCapacityElementView)
{
    Base<BaseCollectionViewCell<FurnitureCapacityElementViewModel>>();
    FIELDS(LabelCurrentOccupied, LabelCurrentMax, CoinPriceLabel, GemPriceLabel, ExpandBoutiqueCongratsMessage,
           ImageFurnitureTypeIcon, CurrencyIcon, ExpandBoutiqueCongratsIcon, TextureFurnitureTypeIcon,
           BoutiqueSmallThumbnail, BuyCapacity, ConfirmCoinBtn, ConfirmGemBtn, CancelBtn,
           ExpandBoutiqueCongratsContainer, Grid);
    // These names are plain strings that the compiler does not check against the fields, so a
    // renamed field has to be renamed here as well.
    Mark(OptionalReferences{{"ImageFurnitureTypeIcon", "TextureFurnitureTypeIcon", "CoinPriceLabel", "GemPriceLabel",
                             "ExpandBoutiqueCongratsMessage", "CurrencyIcon", "ExpandBoutiqueCongratsIcon",
                             "BoutiqueSmallThumbnail", "BuyCapacity", "ConfirmCoinBtn", "ConfirmGemBtn", "CancelBtn",
                             "ExpandBoutiqueCongratsContainer", "Grid"}});
}

DESCRIBE(FurnitureCapacityView)
{
    Base<BaseView<FurnitureCapacityViewModel>>();
    FIELDS(RackCapacityElement, TableCapacityElement, ExpandBoutiqueCapacityElement, Grid);
    Mark(OptionalReferences{{"Grid"}});
}
