#pragma once

#include "ui/framework/light/UIView.h"

namespace Ui {
class Label;
}

class BubbleAlertViewModel : public newframework::BaseViewModel {
public:
    std::string Msg;
};

/// A short message that floats up and closes itself. Features send one with `UserDataService::ShowBubbleMessage`.
class BubbleAlertView : public UIView<BubbleAlertViewModel> {
public:
    Handle<Ui::Label> Msg;

    static void Show(const std::string& message);

    /// Called by the template's animation at its end.
    void OnTweenFinished();

private:
    void FinishInit() override;
};
