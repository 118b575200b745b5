#pragma once

#include "simulation/views/CharacterViewModel.h"
#include "ui/framework/views/BaseView.h"

class CharacterView;

namespace Ui {
class Button;
class Label;
class Sprite;
}

/// The name of a tapped character, and for staff the way to dress them.
class CharacterInfoView : public BaseView<CharacterViewModel> {
public:
    Handle<Ui::Label> NameLabel;
    /// The style's picture, score and name: kept hidden, for nothing rates a style yet.
    Handle<Ui::Sprite> StyleSprite;
    Handle<Ui::Label> StyleScoreLabel;
    Handle<Ui::Label> StyleLabel;
    Handle<Ui::Button> DressupButton;

    /// The cell whose top it follows.
    Handle<::CharacterView> CharacterView() const;

private:
    void Bind(BindingSet<CharacterViewModel>& set) override;
};
