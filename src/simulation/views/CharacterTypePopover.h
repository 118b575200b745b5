#pragma once

#include "simulation/views/CharacterViewModel.h"
#include "ui/framework/views/BaseView.h"

namespace Ui {
class Sprite;
}

/// The marker over staff and feeders: the player's own figure has the full one.
class CharacterTypePopover : public BaseView<CharacterViewModel> {
public:
    Handle<Ui::Sprite> ArrowSprite;

private:
    void Bind(BindingSet<CharacterViewModel>& set) override;
    void ShowWithCharacter();
};
