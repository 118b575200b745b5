#pragma once

#include "ui/framework/light/NotifyPropertyBehaviour.h"

namespace ScreenSystem::UI {

/// The root component of a screen of the `ScreenManager`.
class BaseUI : public NotifyPropertyBehaviour {
public:
    using Arguments = std::vector<Value>;

    /// Both are called as soon as the screen has been made.
    virtual void Setup(const Arguments&) {}
    virtual void Show() {}
    /// Destroys the screen.
    virtual void Hide();

    bool IsCurrentScreen() const;
    /// By default the first argument tells the new screen whether it is an overlay.
    void SetScreen(const std::string& name, const Arguments& args = {false, {}});
    void SetScreenAsOverlay(const std::string& name, const Arguments& args = {true, {}});
    void GoBack();
    virtual void CloseThis();
};

/// Plays the groups "Show" and "Hide" of the animation profile on its object, if it has one.
class AnimatedUI : public BaseUI {
public:
    /// Runs once, as the screen starts to hide.
    std::function<void()> OnHide;

    void Show() override;
    void Hide() override;
};

}
