#pragma once

#include "simulation/views/CharacterViewModel.h"
#include "ui/framework/views/BaseView.h"

class CharacterView;

namespace Ui {
class Button;
class Label;
}

/// The name of a tapped character, and for staff the way to dress them.
class CharacterInfoView : public BaseView<CharacterViewModel> {
public:
    Handle<Ui::Label> NameLabel;
    Handle<Ui::Button> DressupButton;

    /// The cell whose top it follows.
    Handle<::CharacterView> CharacterView() const;

private:
    void Bind(BindingSet<CharacterViewModel>& set) override;
};
