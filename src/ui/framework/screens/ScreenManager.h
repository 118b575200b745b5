#pragma once

#include "runtime/reflection/ClassInfo.h"
#include "ui/framework/screens/BaseUI.h"

namespace ScreenSystem {

struct ScreenAsset {
    std::string ScreenName;
    /// Its root carries a `BaseUI`.
    Handle<SceneObject> Template;
};

struct ScreenData {
    std::string ScreenName;
    Handle<UI::BaseUI> Screen;
};

/// A stack of screens that need no view model, opened by name. A second manager destroys its own object.
/// An open screen answers to its name in the set and to the full name of its class.
class ScreenManager : public Component {
public:
    std::vector<ScreenAsset> ScreenSet;
    std::string FirstScreen;
    bool LoadOnStart = true;

    static Handle<ScreenManager> Instance();

    /// Unless it is an overlay it takes the place of the current screen. Empty for an unknown name.
    static Handle<UI::BaseUI> SetScreen(const std::string& name, bool overlay, const UI::BaseUI::Arguments& args = {});
    /// The new screen's component of class `T`, or empty.
    template <class T>
    static Handle<T> SetScreen(const std::string& name, bool overlay, const UI::BaseUI::Arguments& args = {})
    {
        const auto screen = SetScreen(name, overlay, args);
        return screen ? screen->GetComponent<T>() : Handle<T>();
    }
    static bool IsOpen(const std::string& name);
    /// Closes the newest of that name.
    static void CloseOpenedUI(const std::string& id);
    /// Closes the newest screen of the class of `ui`, which need not be `ui` itself.
    static void CloseUI(const Handle<UI::BaseUI>& ui) { CloseOpenedUI(ui->ToString()); }
    /// The last screen stays.
    static void GoBack();
    /// Empty when none is open.
    static ScreenData GetCurrentScreen();
    /// The oldest that is named in the set as the class is.
    template <class T> static Handle<T> GetScreen()
    {
        return FindScreen(ScreenNameOf(ClassInfo::Get(typeid(T)).Name())).As<T>();
    }

private:
    /// The currency overlay's class is spelt otherwise than its screen.
    static std::string ScreenNameOf(const std::string& className);
    static Handle<UI::BaseUI> FindScreen(const std::string& screenName);
    void OnCreate() override;
    void OnFirstFrame() override;
    int NewestIndexOf(const std::string& name) const;
    void CloseAt(int index);

    std::vector<ScreenData> _history;
};

}
