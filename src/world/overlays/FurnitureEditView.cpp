/*
 * Runs the bubble under which a piece is rotated, recoloured, placed, bought, cancelled or put
 * back into storage. Bind does most of the work once: it ties buttons to the view model's
 * commands, hides those that don't suit the piece, and watches the mode, the wall, the selected
 * colour and the info for later changes. The handlers for these read the model or view afresh when
 * they run, and several are also called from Bind to set the first state. Every late frame the
 * bubble is put back over its piece.
 */
#include "world/overlays/FurnitureEditView.h"

#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "engine/templates/TemplateBuilder.h"
#include "foundation/converters/Converters.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Toggle.h"
#include "kits/widgets/Widget.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "world/FurnitureService.h"
#include "world/FurnitureTypeIds.h"
#include "world/furniture/FurnitureView.h"
#include "world/list/FurnitureListViewModel.h"
#include "world/overlays/WorldOverlay.h"

// RotateButton, PlaceButton, BuyButton, CancelButton, RemoveButton and NotIsIntersect are used
// here without a null test, while the references marked optional at the end of the file are tested
// or passed on.
void FurnitureEditView::Bind(BindingSet<FurnitureViewModel>& set)
{
    using Model = FurnitureViewModel;
    const auto model = ViewModel();
    const auto& piece = *model->FurnitureNew;
    set.Click(RotateButton, &Model::RotateFurnitureCommand);
    set.Click(PlaceButton, &Model::PlaceFurnitureCommand);
    set.Click(BuyButton, &Model::BuyFurnitureCommand);
    set.Click(CancelButton, &Model::CancelBuildFurnitureCommand);
    // No code refuses to place or buy what overlaps: the buttons are not there then.
    set.Active(NotIsIntersect->GetObject(), &Model::IsIntersect).WithConversion(Converters::Not);
    _removeClicks = RemoveButton->Clicked.Subscribe(Weak(this, &FurnitureEditView::RemoveFurniture));
    if (CloseButton)
        _closeClicks = CloseButton->Clicked.Subscribe(Weak(this, &FurnitureEditView::RemoveFurniture));
    // A piece in storage is placed; one from the catalogue, bought.
    PlaceButton->GetObject()->SetActive(piece.CanTakeFromStock);
    // The opposite of the line above, so one of the two buttons is switched on. This is settled
    // once, in Bind, and doesn't follow a later change of CanTakeFromStock.
    BuyButton->GetObject()->SetActive(!piece.CanTakeFromStock);
    // The build mode cancels the new piece; the move mode puts the piece back into storage.
    if (const auto parent = model->ViewModelParent()) {
        // The bubble can outlast a change of mode, so Cancel and Remove are chosen again on each
        // one.
        AddDisposable(parent->Mode.Watch(Weak(this, &FurnitureEditView::OnModeChanged)));
        // The watch reports changes, so the mode the bubble opens in has to be applied by hand.
        OnModeChanged();
    } else {
        CancelButton->GetObject()->SetActive(false);
        RemoveButton->GetObject()->SetActive(false);
    }

    if (FurnitureNameLabel)
        FurnitureNameLabel->SetText(model->FurnitureDisplayName());
    if (FurnitureHints) {
        // Until the model gives a value, the hints stay hidden.
        set.Active(FurnitureHints, &Model::ShowFurnitureHints).WithFallback(false);
        if (FurnitureHintsNameLabel)
            FurnitureHintsNameLabel->SetText(model->FurnitureDisplayName());
    }
    if (ImageDisplaySellCategorySprite) {
        // The colour decides whether the piece is a display.
        set.Active(ImageDisplaySellCategorySprite->GetObject(),
                   Announced{"SelectedFurnitureColor", &Model::ShowImageDisplaySellCategorySprite})
            .WithFallback(false);
        set.SpriteName(ImageDisplaySellCategorySprite, &Model::ImageDisplaySellCategorySprite);
    }
    // The label, the swatches and the bucket below all need more than one colour: a piece with a
    // single colour has nothing to choose.
    const auto& colors = piece.FurnitureInfo->FurnitureColorList;
    if (SelectedColorLabel) {
        SelectedColorLabel->GetObject()->SetActive(colors.size() > 1);
        set.Text(SelectedColorLabel, &Model::SelectedFurnitureColor, &DB::FurnitureColor::ColorName)
            .WithFallback(std::string());
    }
    // The colours are open to begin with, and the bucket closes them.
    if (ColorVariationView) {
        ColorVariationView->SetActive(colors.size() > 1);
        PlaceColorVariations();
    }
    // The toggle is set to match ColorVariationView, which was opened just above under the same
    // condition.
    if (PaintBucketButton) {
        PaintBucketButton->GetObject()->SetActive(colors.size() > 1);
        PaintBucketButton->Set(colors.size() > 1, false);
    }
    // Flipping and moving up or down are for wall stickers. The three buttons are handled as a
    // group: if the template lacks one, none of them is hidden or connected here.
    const bool sticker = piece.FurnitureTypeId() == FurnitureTypeIds::wallstickers;
    if (FlipButton && StickerUpButton && StickerDownButton) {
        for (const auto& button : {FlipButton, StickerUpButton, StickerDownButton})
            button->GetObject()->SetActive(sticker);
        set.Click(FlipButton, &Model::FlipCommand);
        set.Click(StickerUpButton, &Model::StickerUpCommand);
        set.Click(StickerDownButton, &Model::StickerDownCommand);
    }
    // The model has a property for each of four swatches, so four is the most that can be offered,
    // however many colours the piece has.
    constexpr std::array swatches{&Model::FurnitureColor0, &Model::FurnitureColor1, &Model::FurnitureColor2,
                                  &Model::FurnitureColor3};
    // With three colours, buttons 0 to 2 show and button 3 is hidden; with one, all are hidden;
    // with six, the first four show. Hidden buttons are skipped, so they get neither tint nor
    // command.
    for (int index = 0; index < std::ssize(ColorVariationButtons); ++index) {
        const auto& button = ColorVariationButtons[index];
        const bool shown = index < std::ssize(swatches) && index < std::ssize(colors) && colors.size() > 1;
        button->GetObject()->SetActive(shown);
        if (!shown)
            continue;
        // ColorVariations is optional and may be shorter than the buttons; a button without its
        // own swatch still works.
        if (index < std::ssize(ColorVariations))
            set.Tint(ColorVariations[index], swatches[index]).WithFallback(Value::From(::Color::White));
        // The command is the same for all the buttons, and the index tells it which colour was
        // tapped.
        set.Click(button, &Model::ChangeColorVariationCommand).CommandParameter(index);
    }
    set.Call(this, &FurnitureEditView::ShowSelectedColor, &Model::SelectedFurnitureColor);

    // Without a view the rotate button is left as the template has it.
    if (const auto view = EditedView()) {
        _wallChanges = view->WallAttachedToChanged.Subscribe(Weak(this, &FurnitureEditView::OnWallAttachedToChanged));
        OnWallAttachedToChanged();
    }
    AddDisposable(model->UpdateInfo.Watch(Weak(this, &FurnitureEditView::OnUpdateInfoChanged)));
    if (InfoContainer)
        InfoContainer->SetActive(false);
    // Comes after the container is closed, so that the first call to ShowTags starts from the
    // closed state.
    OnUpdateInfoChanged();
}

// A view set on the overlay itself goes before the model's. The result may be null, and the
// callers test for it.
Handle<::FurnitureView> FurnitureEditView::EditedView() const
{
    if (FurnitureView)
        return FurnitureView;
    const auto model = ViewModel();
    return model ? model->View() : nullptr;
}

// Build shows Cancel and hides Remove; any other mode does the reverse. Without a parent both are
// hidden, as in Bind.
void FurnitureEditView::OnModeChanged()
{
    const auto model = ViewModel();
    const auto parent = model ? model->ViewModelParent() : nullptr;
    const bool building = parent && parent->Mode == FurnitureCollectionViewMode::Build;
    CancelButton->GetObject()->SetActive(building);
    RemoveButton->GetObject()->SetActive(parent && !building);
}

// A hanging piece can't be turned, so its rotate button goes. The button comes back when the piece
// leaves the wall.
void FurnitureEditView::OnWallAttachedToChanged()
{
    const auto view = EditedView();
    RotateButton->GetObject()->SetActive(view && !view->IsHanging());
}

void FurnitureEditView::ShowSelectedColor()
{
    const auto model = ViewModel();
    // Without a model the index is -1, which matches no button, so every toggle is turned off.
    const int selected = model ? model->SelectedFurnitureColorIndex() : -1;
    for (int index = 0; index < std::ssize(ColorVariationButtons); ++index)
        if (const auto toggle = ColorVariationButtons[index]->GetComponent<Ui::Toggle>())
            toggle->Set(index == selected, false);
}

void FurnitureEditView::OnPaintButtonClicked(bool value)
{
    if (!ColorVariationView)
        return;
    ColorVariationView->SetActive(value);
    PlaceColorVariations();
}

// Expects ColorVariationView to be set; both callers test it first. Exactly three colours put the
// swatches at 15, and any other number at -24.2.
void FurnitureEditView::PlaceColorVariations()
{
    const auto model = ViewModel();
    const bool three = model && model->FurnitureNew->FurnitureInfo->FurnitureColorList.size() == 3;
    const float height = three ? 15.0f : -24.2f;
    Transform& transform = ColorVariationView->TransformReference();
    Vector3 position = transform.LocalPosition();
    position.Y = height;
    transform.SetLocalPosition(position);
    // The layout would put it back where the template has it, the next time the bubble changes size.
    if (auto* area = Ui::RectTransform::Of(*ColorVariationView))
        area->EditRules().Nudge.Y = height;
}

void FurnitureEditView::OnInfoButtonClicked(bool value)
{
    if (InfoContainer)
        InfoContainer->SetActive(value);
}

void FurnitureEditView::OnUpdateInfoChanged()
{
    if (const auto model = ViewModel())
        WorldOverlay::ShowTags(*model, InfoButton, InfoText, InfoContainer);
}

// Puts the piece back into storage along with what stands on it, after a confirmation where one is
// due. The work is held in a lambda, as the alert may run it later.
void FurnitureEditView::RemoveFurniture()
{
    const auto model = ViewModel();
    const auto game = GameController::Instance();
    if (!model || !game || !game->FurnitureService)
        return;
    const auto view = EditedView();
    const auto attachment = view ? view->Attachment : nullptr;
    const auto standing = attachment ? attachment->ViewModel() : nullptr;
    // What stands on it goes back with it.
    std::vector<Ptr<FurnitureViewModel>> carried;
    // At most one item stands on the piece, so the list has none or one.
    if (standing)
        carried.push_back(standing);
    // Removing the piece destroys this overlay and then its cell: everything runs from copies.
    const auto remove = [model, carried] {
        for (const auto& each : carried) {
            // What it carried goes on a later turn, once the piece itself is gone.
            if (const auto dispatcher = Vessa::Threading::UIThreadDispatcher::Instance())
                dispatcher->EnqueueOnMainThread([each] { each->RemoveFurnitureCommand.Execute(); });
            else
                each->RemoveFurnitureCommand.Execute();
        }
        // With a dispatcher this runs first, and the queued removal of what stood on the piece
        // follows on a later turn. Without one, what stood on it has already been removed by now.
        model->RemoveFurnitureCommand.Execute();
    };
    // If something stands on the piece, its stock is what counts; otherwise the piece's own does.
    const bool withStock = standing ? standing->FurnitureNew->HoldsStock() : model->FurnitureNew->HoldsStock();
    // The question is asked when the game's setting, the stock and a main menu to show it in are
    // all there. If any is missing, the removal runs at once.
    if (game->RemoveFurnitureWithStock() && withStock && game->MainMenu())
        game->MainMenu()->ShowAlert(AlertFactory::CreateConfirmRemoveFurnitureAlert(), remove);
    else
        remove();
}

void FurnitureEditView::OnLateFrame()
{
    // The piece can move while it is edited, so the bubble's place is worked out anew each frame.
    WorldOverlay::KeepOverPiece(*this, ViewModel().get());
}

DESCRIBE(FurnitureEditView)
{
    Base<BaseView<FurnitureViewModel>>();
    FIELDS(RotateButton, RemoveButton, PlaceButton, BuyButton, CancelButton, CloseButton, PaintBucketButton,
           ColorVariationView, ColorVariationButtons, ColorVariations, FlipButton, StickerUpButton, StickerDownButton,
           NotIsIntersect, FurnitureNameLabel, SelectedColorLabel, FurnitureHints, FurnitureHintsNameLabel,
           ImageDisplaySellCategorySprite, InfoButton, InfoContainer, InfoText);
    // Bind connects neither of these two handlers; they are described here by name, so renaming
    // one changes the name it is found under.
    METHODS(OnPaintButtonClicked, OnInfoButtonClicked);
    // A reference taken off this list becomes one the template must supply; one added to it needs
    // a null test wherever it is used.
    Mark(OptionalReferences{{"CloseButton", "FurnitureNameLabel", "SelectedColorLabel", "PaintBucketButton",
                             "ColorVariationView", "FlipButton", "StickerUpButton", "StickerDownButton", "InfoButton",
                             "InfoContainer", "InfoText", "ColorVariations", "FurnitureHints",
                             "FurnitureHintsNameLabel", "ImageDisplaySellCategorySprite"}});
}
