/*
 * Declares the grid card's widgets, which are registered by name for reflection, and the private
 * methods that write the view model's values into them.
 */
#pragma once

#include "features/dressup/DressupElementViewModel.h"
#include "ui/framework/views/BaseView.h"

namespace Ui {
class Button;
class Label;
class Picture;
class Sprite;
}

/// The card of one object in the dress-up grid.
class DressupElementView : public BaseView<DressupElementViewModel> {
public:
    Handle<Ui::Button> SelectButton;
    Handle<Ui::Picture> Thumbnail;
    Handle<Ui::Sprite> Well;
    Handle<Ui::Label> NameLabel, LockLabel, DesignPriceLabel;
    Handle<Ui::Button> DesignButton, CountdownTimerButton, VideoUnlockButton;
    Handle<Ui::Sprite> DesignCurrencyIcon;
    // Shows exactly while Thumbnail has no picture to show; OnLateFrame swaps the two.
    Handle<Ui::Sprite> Placeholder;
    Handle<SceneObject> WearingMark, TryingTag, LockGroup, NewItemGroup, TimeLimitedGroup;

private:
    void Bind(BindingSet<DressupElementViewModel>& set) override;
    void ShowObject();
    void ShowState();
    void ShowDesignOffer();
    void OpenCountdown();
    /// The thumbnail comes in later, when at all.
    void OnLateFrame() override;
};
