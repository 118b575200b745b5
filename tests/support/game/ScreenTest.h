#pragma once

#include "support/game/FoundationTest.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// The UI scene and the view framework, set up as in the game over the foundation: register the services that a screen
/// needs with the `ServiceContainer`. A target is as in a script: the end of a path, or a text in double quotes.
class ScreenTest : public virtual FoundationTest {
protected:
    ScreenTest();
    ~ScreenTest() override;

    /// Shows a screen and lets its transition end. Gives its view model, unless another screen is then on top.
    template <class T> Ptr<T> Show(ParametersOf<T> parameters = {}, ResultCallback callback = {})
    {
        ViewModelBase::ShowViewModel<T>(std::move(parameters), std::move(callback));
        Settle();
        return BaseViewModel::GetVisibleViewModel().As<T>();
    }

    /// Shows an empty first screen, which modal screens need under them and which, unlike them, cannot be closed. A
    /// clear one leaves what lies behind it in sight and to the touch, as the main screen leaves the boutique.
    void ShowBackdrop(bool clear = false);
    /// Runs frames until no screen has been in transition for a moment.
    void Settle();

    /// Through the real hit test. Throws when the target stays covered or out of sight.
    void Tap(const std::string& target) { Play("tap " + target); }
    void Type(const std::string& text) { Play("type " + text); }

    static bool IsVisible(const std::string& target);
    static bool CanTap(const std::string& target);
    /// The first text in or under the target; empty when there is none.
    static std::string TextOf(const std::string& target);
    /// Whether the first match of the target is lit, as a chosen tab is.
    static bool IsLit(const std::string& target);
    static bool IsInputOn();

    /// Writes shots/<name>.png in the build folder.
    void Shot(const std::string& name);
};
