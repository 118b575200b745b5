#pragma once

#include "ui/framework/light/UIView.h"

namespace Ui {
class Button;
class Label;
}

/// What the stylish stash holds now, after gems came into it from outside a quest or a contest.
class AddStashGemViewModel : public newframework::BaseViewModel {
public:
    /// The gems in the stash.
    int CurrentGem() const;

    void Init() {}
};

/// A short note over the main menu of the gems in the stash; it closes by itself after ten seconds and a tick.
class AddStashGemView : public UIView<AddStashGemViewModel>, public newframework::IPopupView {
public:
    Handle<Ui::Label> CurrentGemText;
    Handle<Ui::Button> CloseBtn;

    /// Opens the note.
    static void Show();

private:
    void FinishInit() override;
    void OnGameUpdate() override;
    void CloseNote();

    int _count = 10;
};
