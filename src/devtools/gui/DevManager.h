#pragma once

#include "devtools/gui/DevSingleTon.h"
#include "engine/input/Input.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "runtime/Signal.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DevGui {
class Pass;
}

/// The mark of a method that draws into a developer window. For a new window: a width or height above 0 replaces
/// the default size, a top or left above 0 is the place on that axis and -1 centres it; `visible` is how it starts.
struct DevGUICallBack {
    /// Empty for the registered class's own name.
    std::string Label;
    float width = 0;
    float height = 0;
    float top = 0;
    float left = 0;
    bool visible = false;
};

/// One drawing method of an object that registers with the host.
struct DevGuiMethod {
    std::string Name;
    DevGUICallBack Mark;
    std::function<void()> Draw;
};

/// What a registered object offers: its drawing methods, in the order it declares them.
class IDevGuiTarget {
public:
    virtual ~IDevGuiTarget() = default;
    virtual std::vector<DevGuiMethod> DevGuiMethods() = 0;
};

/// One method of a registered object, drawn inside its window. The host holds the target weakly.
class DevDrawTask {
public:
    DevDrawTask(const void* target, std::function<bool()> isAlive, std::string label, DevGuiMethod method);

    const std::string& label() const { return _label; }
    const void* Target() const { return _target; }
    bool HasTarget() const { return _isAlive(); }
    const std::string& MethodName() const { return _method.Name; }
    void Draw() const;

private:
    std::string _label;
    const void* _target;
    std::function<bool()> _isAlive;
    DevGuiMethod _method;
};

/// A developer window: the draw tasks that share one label.
class DevWindowTask {
public:
    DevWindowTask(int windowID, Rect rectangle, DevDrawTask first, bool visible);

    int windowID() const { return _windowID; }
    const std::string& label() const { return _label; }
    bool visible() const { return _visible; }
    void SetVisible(bool visible);
    bool IsEmpty() const { return drawTask.empty(); }
    /// Draws the tasks, the one registered last first; a task whose target has gone is dropped with a warning.
    void UpdateGUI();

    Rect defaultPos;
    Rect position;
    bool allowDrag = true;
    bool autoFullScreen = false;
    std::vector<DevDrawTask> drawTask;
    Signal<bool> OnShow;
    /// Where the interface last put the window, to tell a drag from a move of our own.
    Rect Drawn;
    /// Shown through its toggle since the last pass: it comes up in front of the windows that show already.
    bool Raise = false;

private:
    int _windowID;
    std::string _label;
    bool _visible;
};

/// The developer window host: objects register drawing methods, which it gathers into windows by label, with a dock
/// of one toggle per window along an edge. It draws nothing until it is made visible, by a key, a sequence of touch
/// counts or code, and switches itself off in a run that does not offer developer windows.
class DevManager : public DevSingleTon<DevManager> {
public:
    static constexpr int PANEL_HEIGHT = 75;
    static constexpr float ICON_SIZE = 32;
    static constexpr const char* version = "DevManager GUI ver 1.3";
    static constexpr const char* DEV_GUI = "OnDevGUI";

    enum class DockAlign { top = 0, bottom = 1 };

    struct DevSetting {
        bool AllowTriggerByKey = true;
        Key TriggerMenuKey = Key::ScrollLock;
        std::vector<int> TriggerMenuList;
        DockAlign dockAlign = DockAlign::top;
        int WindowStartAddress = 1000;
    };

    DevManager();
    ~DevManager() override;

    bool visible = false;
    bool autoDisableOnRelease = true;
    DevSetting devSetting;
    bool scaleByWidth = true;
    int deviceWidth = 960;
    bool scaleByHeight = false;
    int deviceHeight = 640;
    int sizeGUI = 1;

    void Show() { visible = true; }
    void Hide() { visible = false; }
    void Toggle() { visible = !visible; }

    /// Makes windows of the target's drawing methods; `isAlive` tells whether the target is still there. The target
    /// is known by its address, that of the whole object.
    void Register(const void* target, const std::function<bool()>& isAlive, const std::string& typeName,
                  const std::vector<DevGuiMethod>& methods);
    void Register(IDevGuiTarget& target, std::function<bool()> isAlive, const std::string& typeName)
    {
        Register(dynamic_cast<const void*>(&target), isAlive, typeName, target.DevGuiMethods());
    }
    /// A scene component, held by its handle.
    void Register(Component& target);
    /// A shared object, held weakly.
    template <class T> void Register(const Ptr<T>& target)
    {
        Register(*target, [weak = WeakPtr<T>(target)] { return !weak.expired(); }, TypeName(*target));
    }
    /// Targets are known by the address of the whole object, whichever base is passed.
    template <class T> void UnRegister(const T* target) { UnRegisterObject(dynamic_cast<const void*>(target)); }
    template <class T> DevWindowTask* GetWindowTask(const T* target)
    {
        return WindowOfObject(dynamic_cast<const void*>(target));
    }
    const std::vector<std::shared_ptr<DevWindowTask>>& Windows() const { return mWinTask; }
    /// The toggle of a window in the dock, as a click on it does.
    void SetWindowVisible(const std::string& label, bool shown);
    bool CheckLastPrefsVisible(const std::string& label) const;
    void UpdateChanageEvent();
    Vector3 ResizeRatio() const { return resizeRatio; }
    int AvaibleWindowID() const { return static_cast<int>(mWinTask.size()) + devSetting.WindowStartAddress; }
    /// The rectangle that a full-screen window takes, and the band that windows are kept in, in logical units.
    Rect FullScreenRect() const;
    Rect Clamp(Rect position) const;

    static std::string TypeName(const IDevGuiTarget& target);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    void OnFrame() override;
    void UpdateTriggers();
    void ComputeRatio();
    void DrawGUI();
    void DrawDock();
    void DrawWindows();
    void SetVisibleLogged(bool shown);
    DevWindowTask* FindWindow(const std::string& label);
    void UnRegisterObject(const void* target);
    DevWindowTask* WindowOfObject(const void* target);

    bool triggerChange = false;
    std::vector<int> keyRecord;
    Rect mDockPos{0, 0, 960, PANEL_HEIGHT};
    /// Shared, so that a window being drawn outlives a registration that changes the list.
    std::vector<std::shared_ptr<DevWindowTask>> mWinTask;
    Vector3 resizeRatio{1, 1, 1};
    int _windowsMade = 0;
    std::unique_ptr<DevGui::Pass> _pass;
};
