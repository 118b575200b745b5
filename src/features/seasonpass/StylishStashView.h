#pragma once

#include "runtime/Signal.h"
#include "ui/framework/light/UIView.h"

namespace Ui {
class Button;
class Label;
class ProgressBar;
class Sprite;
}

class StylishStashViewModel : public newframework::BaseViewModel {};

/// The stylish stash: the running stash's bag, its gems against the minimum and the capacity, the gift of a first
/// purchase, the time left, and the button that buys it.
class StylishStashView : public UIView<StylishStashViewModel> {
public:
    Handle<Ui::Label> StashNameLabel, TimeLeftLabel, GemsLabel, MinLabel, GiftLabel, PriceLabel, HintLabel;
    Handle<Ui::ProgressBar> GemBar;
    Handle<Ui::Sprite> BagSprite;
    Handle<Ui::Button> BuyButton, StashCloseButton;

    /// Opens the panel, while there is a stash to show.
    static void Show();

private:
    void FinishInit() override;
    void OnDestroy() override;
    void Refresh();

    Subscription _changed;
};
