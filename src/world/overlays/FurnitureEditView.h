#pragma once

#include "ui/framework/views/BaseView.h"
#include "world/furniture/FurnitureViewModel.h"
#include "world/overlays/WorldOverlay.h"

namespace Ui {
class Button;
class Label;
class Sprite;
class Toggle;
class Widget;
}

/// Floats over the piece that is being moved or built: turn, recolour, flip and shift a sticker, put back, and place
/// or buy it. The place and buy buttons show only while the piece fits.
class FurnitureEditView : public BaseView<FurnitureViewModel> {
public:
    /// The edited piece, given before the view model; without it, the view model's own.
    Handle<::FurnitureView> FurnitureView;
    /// Hidden while the piece hangs on a wall, which decides which way it faces.
    Handle<Ui::Button> RotateButton;
    Handle<Ui::Button> RemoveButton, PlaceButton, BuyButton, CancelButton;
    /// Where a template has one, it puts the piece back as the remove button does.
    Handle<Ui::Button> CloseButton;
    /// Opens and closes the colours; only for a piece of more than one.
    Handle<Ui::Toggle> PaintBucketButton;
    Handle<SceneObject> ColorVariationView;
    /// At most four, for the first colours of the piece; each is a toggle too, and the one of the piece's colour is on.
    std::vector<Handle<Ui::Button>> ColorVariationButtons;
    /// The swatch on each of those buttons, in the same order.
    std::vector<Handle<Ui::Sprite>> ColorVariations;
    /// For wall stickers only.
    Handle<Ui::Button> FlipButton, StickerUpButton, StickerDownButton;
    Handle<Ui::Widget> NotIsIntersect;
    Handle<Ui::Label> FurnitureNameLabel, SelectedColorLabel;
    /// Says where the piece cannot go while it overlaps, for what stands in a container.
    Handle<SceneObject> FurnitureHints;
    Handle<Ui::Label> FurnitureHintsNameLabel;
    /// What a display sells, for display furniture.
    Handle<Ui::Sprite> ImageDisplaySellCategorySprite;
    /// The piece's tags, behind a toggle.
    Handle<Ui::Button> InfoButton;
    Handle<SceneObject> InfoContainer;
    Handle<Ui::Label> InfoText;

    /// Puts the piece back into storage, and with it what stands on it; where stock would go with them, only once the
    /// player has agreed.
    void RemoveFurniture();
    /// Shows or hides the colours before the name and buttons: a little higher for three colours, level with the
    /// buttons for any other number.
    void OnPaintButtonClicked(bool value);
    void OnInfoButtonClicked(bool value);

private:
    void OnLateFrame() override;
    void Bind(BindingSet<FurnitureViewModel>& set) override;
    void OnWallAttachedToChanged();
    /// Cancel in the build mode, remove in the others.
    void OnModeChanged();
    /// Lights the swatch of the piece's colour, and only that one.
    void ShowSelectedColor();
    void PlaceColorVariations();
    void OnUpdateInfoChanged();
    Handle<::FurnitureView> EditedView() const;

    Subscription _removeClicks, _closeClicks, _wallChanges;
};
