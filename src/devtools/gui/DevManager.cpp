/*
 * Groups the drawing methods of registered objects into windows by label and draws them, with a
 * dock of toggles, through one ImGui pass. Register finds or makes a window in mWinTask. The pass
 * runs DrawGUI, which draws the dock first, because its measured height limits where the windows
 * may go. Showing or hiding the host flips `visible`, and the next pass turns the change into a
 * message. Drawing methods may change the lists while they run, so the drawing loops check their
 * index again. Disabling drops both the pass and the windows.
 */
#include "devtools/gui/DevManager.h"

#include "device/StoredSettings.h"
#include "devtools/gui/DevGui.h"
#include "engine/Screen.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

#include <algorithm>
#include <imgui.h>

namespace {

constexpr float Gap = 10;

}

DevDrawTask::DevDrawTask(const void* target, std::function<bool()> isAlive, std::string label, DevGuiMethod method)
    : _label(std::move(label)), _target(target), _isAlive(std::move(isAlive)), _method(std::move(method))
{
}

void DevDrawTask::Draw() const
{
    // UpdateGUI tests the target too. This test covers a caller that draws a task directly, since
    // the stored method may hold a bare pointer to its object.
    if (!HasTarget()) {
        ImGui::TextUnformatted(fmt::format("DrawTask [{}] target null.", _method.Name).c_str());
        return;
    }
    _method.Draw();
}

DevWindowTask::DevWindowTask(int windowID, Rect rectangle, DevDrawTask first, bool visible)
    : defaultPos(rectangle), position(rectangle), _windowID(windowID), _label(first.label()), _visible(visible)
{
    // The label was copied in the initialiser list, so the task can be moved away here.
    drawTask.push_back(std::move(first));
}

void DevWindowTask::SetVisible(bool visible)
{
    // OnShow is raised on a real change only, and after the new value is stored, so a listener
    // that reads visible() sees the new state.
    if (std::exchange(_visible, visible) != visible)
        OnShow.Raise(visible);
}

void DevWindowTask::UpdateGUI()
{
    // A draw method may register or unregister, so the list is walked by index from the end.
    for (size_t index = drawTask.size(); index-- > 0;) {
        // The list can shrink by more than one while a task draws. If task 2 of three removes
        // itself and task 1, the next index is 1 but the size is 1, so that step is skipped and
        // task 0 follows.
        if (index >= drawTask.size())
            continue;
        if (!drawTask[index].HasTarget()) {
            Log::Warning("something is wrong, target not exist.");
            drawTask.erase(drawTask.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        ImGui::PushID(static_cast<int>(index));
        // Drawn from a copy, because the method may change drawTask and so move or destroy the
        // element that is running.
        const DevDrawTask task = drawTask[index];
        task.Draw();
        ImGui::PopID();
    }
}

DevManager::DevManager()
{
    devSetting.TriggerMenuList = {3, 4, 3};
}
DevManager::~DevManager() = default;

// The lookup uses the object's dynamic type. Classes without a description all get the same
// fallback name, so their unlabelled methods end up in one shared window.
std::string DevManager::TypeName(const IDevGuiTarget& target)
{
    if (const ClassInfo* info = ClassInfo::Find(typeid(target)))
        return info->FullName();
    return "DevGuiTarget";
}

void DevManager::OnCreate()
{
    DevSingleTon::OnCreate();
    // Starting from the current value keeps the first pass from reporting a change that never
    // happened.
    triggerChange = visible;
    if (autoDisableOnRelease && !DevGui::IsAllowed())
        SetEnabled(false);
    StoredSettings::SetString("DevManager", version);
    // A device size of 0 means the screen's own size, which leaves that axis unscaled while
    // sizeGUI is 1.
    if (deviceWidth == 0)
        deviceWidth = Screen::Width();
    if (deviceHeight == 0)
        deviceHeight = Screen::Height();
}

void DevManager::OnEnable()
{
    ComputeRatio();
    _pass = std::make_unique<DevGui::Pass>([this] { DrawGUI(); });
}

// The pass goes before the windows it draws. Registrations do not survive disabling: a target must
// register again to be drawn after the host is enabled once more.
void DevManager::OnDisable()
{
    _pass.reset();
    mWinTask.clear();
}

void DevManager::OnFirstFrame()
{
    mDockPos = {0, 0, static_cast<float>(deviceWidth), PANEL_HEIGHT};
}

void DevManager::Register(Component& target)
{
    // Component and IDevGuiTarget are unrelated bases, so only a dynamic cast can get from one to
    // the other. It gives null for a component that offers no drawing methods.
    auto* gui = dynamic_cast<IDevGuiTarget*>(&target);
    if (!gui) {
        const ClassInfo* info = ClassInfo::Find(typeid(target));
        Log::Error("{} Can't register as DevGUI member, make sure [DevGUICallBack] are public method and accessable.",
                   info ? info->FullName() : target.Name());
        return;
    }
    Register(*gui, [handle = Handle<Component>(&target)] { return static_cast<bool>(handle); }, TypeName(*gui));
}

void DevManager::Register(const void* target, const std::function<bool()>& isAlive, const std::string& typeName,
                          const std::vector<DevGuiMethod>& methods)
{
    if (methods.empty()) {
        Log::Error("{} Can't register as DevGUI member, make sure [DevGUICallBack] are public method and accessable.",
                   typeName);
        return;
    }
    // Keeps what follows the last dot or colon: "Tools::Viewer" gives "Viewer". Without either,
    // find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole name.
    const std::string simpleName = typeName.substr(typeName.find_last_of(".:") + 1);
    for (const DevGuiMethod& method : methods) {
        if (Strings::ToLower(method.Name) == Strings::ToLower(DEV_GUI))
            Log::Info("Oops");
        DevDrawTask task(target, isAlive, method.Mark.Label.empty() ? simpleName : method.Mark.Label, method);
        // A method whose label is already in use joins that window, and the size, place and
        // visibility in its own mark are ignored. The first method registered under a label
        // decides them.
        if (DevWindowTask* window = FindWindow(task.label())) {
            window->drawTask.push_back(std::move(task));
            continue;
        }
        // A centred window is placed by the screen's pixels, not by the space the windows are drawn in.
        const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        // By default a window fills the space under a one-row dock: with a 960 by 640 device that
        // is 960 by 565, starting at Y 75. The height is settled before the place, because
        // centring needs it.
        Rect rectangle{0, PANEL_HEIGHT, static_cast<float>(deviceWidth),
                       static_cast<float>(deviceHeight) - PANEL_HEIGHT};
        const DevGUICallBack& mark = method.Mark;
        if (mark.width > 0)
            rectangle.Width = mark.width;
        if (mark.height > 0)
            rectangle.Height = mark.height;
        if (mark.top > 0)
            rectangle.Y = mark.top;
        else if (mark.top == -1)
            rectangle.Y = (screen.Y - rectangle.Height) * 0.5f;
        if (mark.left > 0)
            rectangle.X = mark.left;
        else if (mark.left == -1)
            rectangle.X = (screen.X - rectangle.Width) * 0.5f;
        // Identifiers stay unique, so that a window made after another was removed never takes a living one's.
        mWinTask.push_back(std::make_shared<DevWindowTask>(devSetting.WindowStartAddress + ++_windowsMade, rectangle,
                                                           std::move(task), mark.visible));
    }
}

// Removes the tasks of the target from all windows, and each window left empty with them, so its
// toggle leaves the dock as well. Going from the end keeps the remaining indexes valid.
void DevManager::UnRegisterObject(const void* target)
{
    for (size_t index = mWinTask.size(); index-- > 0;) {
        std::erase_if(mWinTask[index]->drawTask, [&](const DevDrawTask& task) { return task.Target() == target; });
        if (mWinTask[index]->IsEmpty())
            mWinTask.erase(mWinTask.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

DevWindowTask* DevManager::WindowOfObject(const void* target)
{
    for (const auto& window : mWinTask)
        if (std::ranges::any_of(window->drawTask, [&](const DevDrawTask& task) { return task.Target() == target; }))
            return window.get();
    return nullptr;
}

DevWindowTask* DevManager::FindWindow(const std::string& label)
{
    const auto found = std::ranges::find_if(mWinTask, [&](const auto& window) { return window->label() == label; });
    return found == mWinTask.end() ? nullptr : found->get();
}

// The stored key exists only while the window is shown. CheckLastPrefsVisible relies on that: it
// asks whether the key is there and does not read its value.
void DevManager::SetWindowVisible(const std::string& label, bool shown)
{
    DevWindowTask* window = FindWindow(label);
    if (!window || window->visible() == shown)
        return;
    window->SetVisible(shown);
    // Hiding also cancels a raise that has not been drawn yet.
    window->Raise = shown;
    const std::string key = "DevGUI_" + label;
    if (shown && !StoredSettings::HasKey(key))
        StoredSettings::SetInt(key, 1);
    else if (!shown && StoredSettings::HasKey(key))
        StoredSettings::DeleteKey(key);
    StoredSettings::Save();
}

bool DevManager::CheckLastPrefsVisible(const std::string& label) const
{
    return StoredSettings::HasKey("DevGUI_" + label);
}

// Compares with the value seen at the last call, so it catches every way of changing `visible`,
// including a direct write. Two flips between calls cancel out and send nothing. DrawGUI calls it
// before its own visibility test, or hiding would go unreported.
void DevManager::UpdateChanageEvent()
{
    if (visible == triggerChange)
        return;
    triggerChange = visible;
    SendMessage(visible ? "OnVisible" : "OnHidden");
}

// The scale is the screen size over the device size, times sizeGUI: a screen 1920 wide with a
// device width of 960 gives 2. Scaling by one axis alone applies its ratio to both, which keeps
// proportions. The max calls prevent a division by zero and a scale of zero from sizeGUI.
void DevManager::ComputeRatio()
{
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    const float size = static_cast<float>(std::max(sizeGUI, 1));
    float x = 1, y = 1;
    if (scaleByWidth) {
        x = width / static_cast<float>(std::max(deviceWidth, 1)) * size;
        y = scaleByHeight ? height / static_cast<float>(std::max(deviceHeight, 1)) * size : x;
    } else if (scaleByHeight)
        x = y = height / static_cast<float>(std::max(deviceHeight, 1)) * size;
    resizeRatio = {x, y, 1};
    DevGui::SetScale({x, y});
}

void DevManager::OnFrame()
{
    UpdateTriggers();
}

void DevManager::SetVisibleLogged(bool shown)
{
    visible = shown;
    Log::Info("DevManager {}", visible ? "Enable" : "Disable");
}

void DevManager::UpdateTriggers()
{
    const DevSetting& setting = devSetting;
    if (setting.AllowTriggerByKey && !Input::Touches().empty()) {
        const int count = static_cast<int>(Input::Touches().size());
        // Only a change of count is recorded, so holding three fingers over many frames adds a
        // single 3. Frames without touches are not recorded at all.
        if (keyRecord.empty() || keyRecord.back() != count) {
            keyRecord.push_back(count);
            const size_t length = setting.TriggerMenuList.size();
            // Keeps the newest counts, as many as the sequence has. Touches of 1, 2, 3, 4, 3 leave
            // 3, 4, 3 and match. The record stays after a match, so a further 4 and 3 toggle
            // again.
            if (keyRecord.size() > length)
                keyRecord.erase(keyRecord.begin(), keyRecord.end() - static_cast<std::ptrdiff_t>(length));
            // An empty sequence would match every touch.
            if (length > 0 && keyRecord == setting.TriggerMenuList)
                SetVisibleLogged(!visible);
        }
    }
    if (setting.AllowTriggerByKey && Input::WasReleased(setting.TriggerMenuKey))
        SetVisibleLogged(!visible);
}

Rect DevManager::FullScreenRect() const
{
    const Vector2 screen = DevGui::LogicalSize();
    const float y = devSetting.dockAlign == DockAlign::top ? mDockPos.Height : 0;
    return {0, y, screen.X, screen.Y - mDockPos.Height};
}

Rect DevManager::Clamp(Rect position) const
{
    // Windows keep to the part of the screen that shows, below or above the dock.
    const Vector2 screen = DevGui::LogicalSize();
    const float dock = mDockPos.Height;
    const float band = std::max(screen.Y - dock, 0.0f);
    position.Width = std::clamp(position.Width, 0.0f, screen.X);
    position.Height = std::clamp(position.Height, 0.0f, band);
    position.X = std::clamp(position.X, 0.0f, screen.X - position.Width);
    // std::clamp needs a lower bound that is not above the upper one, which the inner max ensures
    // even when the dock is taller than the screen. With a screen of 640, a dock of 75 and a
    // window 200 high, Y stays between 75 and 440.
    if (devSetting.dockAlign == DockAlign::top)
        position.Y = std::clamp(position.Y, dock, std::max(screen.Y - position.Height, dock));
    else
        position.Y = std::clamp(position.Y, 0.0f, std::max(screen.Y - position.Height - dock, 0.0f));
    return position;
}

void DevManager::DrawGUI()
{
    UpdateChanageEvent();
    if (!visible)
        return;
    DrawDock();
    DrawWindows();
}

void DevManager::DrawDock()
{
    const Vector2 screen = DevGui::LogicalSize();
    mDockPos.Width = screen.X;
    // A dock at the bottom is placed by the height measured in an earlier pass, since this pass's
    // height is known only after its toggles are laid out.
    mDockPos.Y = devSetting.dockAlign == DockAlign::top ? 0 : screen.Y - mDockPos.Height;
    ImGui::SetNextWindowPos({mDockPos.X, mDockPos.Y});
    // The toggles wrap onto further rows rather than run off the screen, and the band grows to hold them.
    ImGui::SetNextWindowSizeConstraints({mDockPos.Width, PANEL_HEIGHT}, {mDockPos.Width, screen.Y * 0.5f});
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("###DevManagerDock", nullptr, flags)) {
        ImGui::TextUnformatted(version);
        // The row of toggles starts with the button that moves the dock, where a logo would stand.
        const char* align = devSetting.dockAlign == DockAlign::top ? "v" : "^";
        const bool aligned = ImGui::SmallButton(align);
        DevGui::NoteItem(align);
        if (aligned) {
            ComputeRatio();
            devSetting.dockAlign = devSetting.dockAlign == DockAlign::top ? DockAlign::bottom : DockAlign::top;
        }
        const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
        // A toggle may show or hide a window, which changes nothing in the list itself.
        for (size_t index = 0; index < mWinTask.size(); ++index) {
            const std::string label = mWinTask[index]->label();
            const float width =
                ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x + ImGui::CalcTextSize(label.c_str()).x;
            // ImGui starts a new row unless SameLine is called. If the last item ends at 800 and
            // the right edge is 950, a toggle 130 wide ends at 940 and stays, while one 140 wide
            // would end at 950 and wraps.
            if (ImGui::GetItemRectMax().x + Gap + width < right)
                ImGui::SameLine(0, Gap);
            bool shown = mWinTask[index]->visible();
            ImGui::PushID(mWinTask[index]->windowID());
            const bool toggled = ImGui::Checkbox(label.c_str(), &shown);
            DevGui::NoteItem(label);
            if (toggled)
                SetWindowVisible(label, shown);
            ImGui::PopID();
        }
        // Clamp and FullScreenRect read this height, so the windows drawn next already make room
        // for a dock that has grown.
        mDockPos.Height = std::max(ImGui::GetWindowSize().y, static_cast<float>(PANEL_HEIGHT));
    }
    ImGui::End();
}

void DevManager::DrawWindows()
{
    for (size_t index = mWinTask.size(); index-- > 0;) {
        if (index >= mWinTask.size() || !mWinTask[index]->visible())
            continue;
        // UpdateGUI drops dead tasks but leaves their window, so a visible window that lost its
        // last task that way is removed here on a later pass.
        if (mWinTask[index]->IsEmpty()) {
            Log::Warning("DevManager winTask[{}] Empty", mWinTask[index]->label());
            mWinTask.erase(mWinTask.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        const std::shared_ptr<DevWindowTask> window = mWinTask[index];
        if (window->autoFullScreen)
            window->position = FullScreenRect();
        window->position = Clamp(window->position);
        // Place and size are forced only when `position` differs from what ImGui last reported;
        // forcing them on each pass would fight a drag. A window dragged to X -20 reads back as
        // -20, is clamped to 0 on the next pass, differs from `Drawn` and is moved back.
        if (window->position != window->Drawn) {
            ImGui::SetNextWindowPos({window->position.X, window->position.Y});
            ImGui::SetNextWindowSize({window->position.Width, window->position.Height});
        }
        // The windows keep their order when the host is shown again; only a window shown by its toggle comes up in
        // front (otherwise every window would appear at once, and the one drawn last, the first, would be on top).
        ImGuiWindowFlags flags =
            ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoFocusOnAppearing;
        if (!window->allowDrag)
            flags |= ImGuiWindowFlags_NoMove;
        // The window's title is empty: its label shows on its toggle in the dock.
        const std::string title = fmt::format("###DevWindow{}", window->windowID());
        if (ImGui::Begin(title.c_str(), nullptr, flags)) {
            const ImVec2 place = ImGui::GetWindowPos();
            const ImVec2 size = ImGui::GetWindowSize();
            if (window->Raise) {
                ImGui::SetWindowFocus();
                window->Raise = false;
            }
            window->Drawn = {place.x, place.y, size.x, size.y};
            window->position = window->Drawn;
            // A failure names the window on one line, as its toggle's two lines read.
            std::string name = window->label();
            std::ranges::replace(name, '\n', ' ');
            DevGui::DrawGuarded(name, [&] { window->UpdateGUI(); });
        }
        // ImGui requires End after each Begin, even when Begin returns false.
        ImGui::End();
    }
}

DESCRIBE(DevManager)
{
    Base<Component>();
    // devSetting is not described here, so its touch sequence is the constructor's until code
    // changes it.
    FIELDS(visible, autoDisableOnRelease, scaleByWidth, deviceWidth, scaleByHeight, deviceHeight, sizeGUI);
}
