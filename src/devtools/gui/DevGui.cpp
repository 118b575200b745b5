/*
 * Runs the developer windows on Dear ImGui and hands the result to the screen overlay. Each Pass
 * registers itself in a shared list, and once a frame RunFrame feeds the input, runs the passes in
 * order, renders, and turns the draw lists into meshes. ImGui works in logical units, which are
 * screen pixels divided by the scale, with y down; input and the areas of shown items use pixels
 * with y up. Items noted while drawing are sifted after rendering, so questions about items,
 * windows and captured input are answered from the last pass drawn.
 */
#include "devtools/gui/DevGui.h"

#include "device/Device.h"
#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace DevGui {

struct Passes {
    static std::vector<Pass*>& All()
    {
        // Allocated and never freed, so that a Pass destroyed while the program's statics are
        // being torn down still finds the list to leave.
        static auto* passes = new std::vector<Pass*>;
        return *passes;
    }
    static void RunAll();
};

}

namespace {

constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float FontPixels = 15;

Vector2 scale{1, 1};
/// The scale that the glyphs were made for.
Vector2 fontScale{0, 0};
bool passesChanged = false;
bool wantsPointer = false;
bool wantsKeyboard = false;
ImGuiContext* context = nullptr;
unsigned fontTexture = 0;
std::string clipboard;

struct NotedItem {
    std::string Text;
    ImRect Box;
    const ImGuiWindow* Root = nullptr;
};
/// Of the pass being drawn.
std::vector<NotedItem> noted;
/// Of the last pass drawn: its items and its windows' areas, back to front.
std::vector<DevGui::ShownItem> shownItems;
std::vector<Rect> windowAreas;

/// In screen pixels, y up.
Rect ToScreen(const ImRect& box)
{
    // Flipping y swaps the edges. On a screen 1000 high at scale 2, a box from y 20 to 60 becomes
    // 880 to 960: its lower edge, 60, gives the smaller value.
    const float height = static_cast<float>(Screen::Height());
    return Rect::FromMinMax({box.Min.x * scale.X, height - box.Max.y * scale.Y},
                            {box.Max.x * scale.X, height - box.Min.y * scale.Y});
}

/// What of the pass shows, once all its windows are drawn and stacked.
void GatherShown()
{
    // Runs parallel to windowAreas: the same index means the same window in both. Child windows
    // are left out because items are noted under their root window, and windows that take no mouse
    // input neither cover anything nor have their items listed.
    std::vector<const ImGuiWindow*> stacked;
    windowAreas.clear();
    for (const ImGuiWindow* window : GImGui->Windows)
        if (window->Active && !window->Hidden &&
            !(window->Flags & (ImGuiWindowFlags_ChildWindow | ImGuiWindowFlags_NoMouseInputs))) {
            stacked.push_back(window);
            windowAreas.push_back(ToScreen(window->Rect()));
        }
    shownItems.clear();
    for (NotedItem& item : noted) {
        const auto own = std::ranges::find(stacked, item.Root);
        if (own == stacked.end())
            continue;
        const Rect area = ToScreen(item.Box);
        // The windows are ordered back to front, so the areas after the item's own window are
        // those in front of it. An item whose center lies under one of them is dropped; one
        // covered only at an edge is kept.
        const auto over = windowAreas.begin() + (own - stacked.begin()) + 1;
        if (std::none_of(over, windowAreas.end(), [&](const Rect& window) { return window.Contains(area.Center()); }))
            shownItems.push_back({std::move(item.Text), area});
    }
    noted.clear();
}

// Tells ImGui at which index of KeysDown each of its keys is found. FeedInput fills that array by
// the engine's key numbers, so the two must use the same numbering. The letters are those of the
// editing shortcuts, such as copy and paste.
void MapKeys(ImGuiIO& io)
{
    const std::pair<ImGuiKey_, Key> keys[] = {
        {ImGuiKey_Tab, Key::Tab},
        {ImGuiKey_LeftArrow, Key::LeftArrow},
        {ImGuiKey_RightArrow, Key::RightArrow},
        {ImGuiKey_UpArrow, Key::UpArrow},
        {ImGuiKey_DownArrow, Key::DownArrow},
        {ImGuiKey_PageUp, Key::PageUp},
        {ImGuiKey_PageDown, Key::PageDown},
        {ImGuiKey_Home, Key::Home},
        {ImGuiKey_End, Key::End},
        {ImGuiKey_Insert, Key::Insert},
        {ImGuiKey_Delete, Key::Delete},
        {ImGuiKey_Backspace, Key::Backspace},
        {ImGuiKey_Space, Key::Space},
        {ImGuiKey_Enter, Key::Return},
        {ImGuiKey_Escape, Key::Escape},
        {ImGuiKey_A, Key::A},
        {ImGuiKey_C, Key::C},
        {ImGuiKey_V, Key::V},
        {ImGuiKey_X, Key::X},
        {ImGuiKey_Y, Key::Y},
        {ImGuiKey_Z, Key::Z},
    };
    for (const auto& [gui, key] : keys)
        io.KeyMap[gui] = static_cast<int>(key);
}

void Open()
{
    IMGUI_CHECKVERSION();
    context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without file names ImGui writes neither window positions nor a log to disk.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendPlatformName = "qoxa";
    io.BackendRendererName = "qoxa-overlay";
    MapKeys(io);
    io.GetClipboardTextFn = [](void*) {
        // ImGui receives a bare pointer, so the text is kept in a variable that outlives the call.
        clipboard = Input::Clipboard();
        return clipboard.c_str();
    };
    io.SetClipboardTextFn = [](void*, const char* text) { Input::SetClipboard(text); };
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 4;
}

/// The glyphs are made at the screen's size, so that text stays sharp however the logical units are scaled.
void BuildFont()
{
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    // At scale 2 the glyphs are made 30 pixels high and the global scale becomes 15 / 30 = 0.5, so
    // text still takes 15 logical units. The larger of the two scales is used, so glyphs are not
    // stretched along either axis.
    const float pixels = FontPixels * std::max(scale.X, scale.Y);
    if (!File::Exists(FontFile) || !io.Fonts->AddFontFromFileTTF(FontFile, pixels)) {
        ImFontConfig config;
        // The built-in font is a bitmap drawn for 13 pixels and stays crisp only at whole
        // multiples: a scale of 1.4 gives 13 and 1.5 gives 26.
        config.SizePixels = 13 * std::max(1.0f, std::round(std::max(scale.X, scale.Y)));
        io.Fonts->AddFontDefault(&config);
    }
    io.FontGlobalScale = FontPixels / pixels;
    unsigned char* pixelsData = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixelsData, &width, &height);
    fontTexture = ScreenOverlay::CreateTexture(
        width, height, {pixelsData, static_cast<size_t>(width) * static_cast<size_t>(height) * 4});
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(fontTexture)));
}

void FeedInput(ImGuiIO& io)
{
    io.DisplaySize = {static_cast<float>(Screen::Width()) / scale.X, static_cast<float>(Screen::Height()) / scale.Y};
    io.DisplayFramebufferScale = {scale.X, scale.Y};
    // ImGui requires a time step above zero, so a frame of no length is given a tiny one. The
    // unscaled clock keeps the windows alive while game time stands still.
    io.DeltaTime = std::max(Time::UnscaledDelta(), 1e-4f);
    const Vector2 mouse = Input::MousePosition();
    io.MousePos = {mouse.X / scale.X, (static_cast<float>(Screen::Height()) - mouse.Y) / scale.Y};
    io.MouseDown[0] = Input::IsHeld(MouseButton::Left);
    io.MouseDown[1] = Input::IsHeld(MouseButton::Right);
    io.MouseDown[2] = Input::IsHeld(MouseButton::Middle);
    // The first touch takes the place of the mouse and its left button. In the frame in which it
    // ends the button is reported up, at the place of the touch, so the tap counts as a click
    // there.
    if (const auto& touches = Input::Touches(); !touches.empty()) {
        const Touch& touch = touches.front();
        io.MousePos = {touch.Position.X / scale.X, (static_cast<float>(Screen::Height()) - touch.Position.Y) / scale.Y};
        io.MouseDown[0] = !touch.IsOver();
    }
    io.MouseWheel = Input::Wheel();
    io.MouseWheelH = Input::SidewaysWheel();
    for (int key = 0; key < static_cast<int>(Key::Count) && key < IM_ARRAYSIZE(io.KeysDown); ++key)
        io.KeysDown[key] = Input::IsHeld(static_cast<Key>(key)) || Input::WasTyped(static_cast<Key>(key));
    io.KeyShift = Input::IsShiftHeld();
    io.KeyCtrl = Input::IsControlHeld();
    io.KeyAlt = Input::IsHeld(Key::LeftAlt) || Input::IsHeld(Key::RightAlt);
    if (!Input::TypedText().empty())
        io.AddInputCharactersUTF8(Input::TypedText().c_str());
}

// Positions and clip areas are scaled to pixels but keep ImGui's y down, unlike the areas from
// ToScreen. Each batch carries its own offset into the shared index list, so skipping a command
// does not shift the others.
ScreenOverlay::Mesh ToMesh(const ImDrawList& list, const ImDrawData& data)
{
    ScreenOverlay::Mesh mesh;
    mesh.Vertices.reserve(static_cast<size_t>(list.VtxBuffer.Size));
    for (const ImDrawVert& vertex : list.VtxBuffer)
        mesh.Vertices.push_back({vertex.pos.x * scale.X, vertex.pos.y * scale.Y, vertex.uv.x, vertex.uv.y, vertex.col});
    mesh.Indices.assign(list.IdxBuffer.begin(), list.IdxBuffer.end());
    for (const ImDrawCmd& command : list.CmdBuffer) {
        if (command.UserCallback || command.ElemCount == 0)
            continue;
        const ImVec2 origin = data.DisplayPos;
        const Rect clip =
            Rect::FromMinMax({(command.ClipRect.x - origin.x) * scale.X, (command.ClipRect.y - origin.y) * scale.Y},
                             {(command.ClipRect.z - origin.x) * scale.X, (command.ClipRect.w - origin.y) * scale.Y});
        if (clip.Width <= 0 || clip.Height <= 0)
            continue;
        mesh.Batches.push_back({static_cast<unsigned>(reinterpret_cast<uintptr_t>(command.GetTexID())), clip,
                                command.IdxOffset, command.ElemCount});
    }
    return mesh;
}

void RunFrame()
{
    // The list is empty only when no pass is left, since the last one to go clears it. The
    // captured input and the window areas are reset here, or the game would go on being told that
    // a window holds the pointer.
    if (DevGui::Passes::All().empty()) {
        ScreenOverlay::Clear();
        wantsPointer = wantsKeyboard = false;
        shownItems.clear();
        windowAreas.clear();
        return;
    }
    if (!context)
        Open();
    ImGui::SetCurrentContext(context);
    // The font is made before NewFrame, which locks the atlas. The scale starts at 0 for the
    // glyphs while the real one is at least 0.1, so the first frame always builds it.
    if (fontScale.X != scale.X || fontScale.Y != scale.Y) {
        BuildFont();
        fontScale = scale;
    }
    ImGuiIO& io = ImGui::GetIO();
    FeedInput(io);
    ImGui::NewFrame();
    noted.clear();
    DevGui::Passes::RunAll();
    ImGui::Render();
    // Comes after Render, when every window of the pass has been drawn and its place in the stack
    // is settled.
    GatherShown();
    wantsPointer = io.WantCaptureMouse;
    wantsKeyboard = io.WantCaptureKeyboard;

    const ImDrawData& data = *ImGui::GetDrawData();
    std::vector<ScreenOverlay::Mesh> meshes;
    for (int index = 0; index < data.CmdListsCount; ++index)
        meshes.push_back(ToMesh(*data.CmdLists[index], data));
    ScreenOverlay::Submit(std::move(meshes));
}

const FrameHook layoutHook(FramePhase::Layout, &RunFrame, 1000);
const FrameHook shutdownHook(FramePhase::Shutdown, [] {
    if (context)
        ImGui::DestroyContext(std::exchange(context, nullptr));
    // A new context starts with an empty font atlas, so the remembered scale is reset to make the
    // next frame build the font again.
    fontTexture = 0;
    fontScale = {0, 0};
});

}

namespace DevGui {

void Passes::RunAll()
{
    auto& passes = All();
    // Removing and sorting happen only here, before the loop, so indices do not move while passes
    // draw. Passes of equal order keep the order in which they were made.
    if (std::exchange(passesChanged, false)) {
        std::erase(passes, nullptr);
        std::ranges::stable_sort(passes, {}, &Pass::_order);
    }
    // Goes by index and reads the size anew each time, because a window may create or destroy
    // passes as it draws. A new one is appended and still runs in this round; a destroyed one has
    // left a null.
    for (size_t index = 0; index < passes.size(); ++index) {
        Pass* pass = passes[index];
        if (!pass)
            continue;
        DrawGuarded("a developer window", pass->_draw);
    }
}

Pass::Pass(std::function<void()> draw, int order) : _draw(std::move(draw)), _order(order)
{
    Passes::All().push_back(this);
    passesChanged = true;
}

Pass::~Pass()
{
    // The place is set to null instead of erased, since RunAll may be in the middle of the list.
    // When no live pass remains, the overlay is cleared at once rather than at the next frame.
    std::ranges::replace(Passes::All(), this, nullptr);
    passesChanged = true;
    if (std::ranges::all_of(Passes::All(), [](const Pass* pass) { return pass == nullptr; })) {
        Passes::All().clear();
        ScreenOverlay::Clear();
    }
}

// Remembers how many windows and IDs were open, and closes whatever a failed draw left above that.
// If one window was open before and a failure leaves three, the two inner ones are closed, each
// with the call that matches its kind.
bool DrawGuarded(std::string_view place, const std::function<void()>& draw)
{
    const int windows = GImGui->CurrentWindowStack.Size;
    const int children = GImGui->CurrentWindow ? static_cast<int>(GImGui->CurrentWindow->IDStack.Size) : 0;
    if (Boundary(place, draw))
        return true;
    // Keep Begin and End paired, so that the next window and the next pass start clean.
    while (GImGui->CurrentWindowStack.Size > windows) {
        ImGui::ErrorCheckEndWindowRecover(nullptr);
        if (GImGui->CurrentWindowStack.Size <= windows)
            break;
        if (GImGui->CurrentWindow->Flags & ImGuiWindowFlags_ChildWindow)
            ImGui::EndChild();
        else
            ImGui::End();
    }
    if (GImGui->CurrentWindow)
        while (GImGui->CurrentWindow->IDStack.Size > children)
            ImGui::PopID();
    return false;
}

bool IsAllowed()
{
    return Device::IsDebugBuild() || Application::Settings().DeveloperTools;
}

void SetScale(Vector2 value)
{
    // The floor of 0.1 keeps the divisions by the scale away from zero. The glyphs follow at the
    // next frame, when RunFrame sees that the scale differs.
    scale = {std::max(value.X, 0.1f), std::max(value.Y, 0.1f)};
}

Vector2 Scale()
{
    return scale;
}

Vector2 LogicalSize()
{
    // A screen of 1920 by 1080 at scale 2 measures 960 by 540, the same size that ImGui is given
    // to lay out in.
    return {static_cast<float>(Screen::Width()) / scale.X, static_cast<float>(Screen::Height()) / scale.Y};
}

float TextWidth(std::string_view text)
{
    // Both ends are passed because a string_view need not end in a null character. The measure
    // depends on the current font, so it is meant for use while a pass draws.
    return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
}

bool WantsPointer()
{
    return wantsPointer;
}

bool WantsKeyboard()
{
    return wantsKeyboard;
}

void Box(std::string_view text)
{
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 textSize = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    const ImVec2 size{textSize.x + style.FramePadding.x * 2, textSize.y + style.FramePadding.y * 2};
    const ImVec2 corner = ImGui::GetCursorScreenPos();
    const ImVec2 end{corner.x + size.x, corner.y + size.y};
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    draw.AddRectFilled(corner, end, ImGui::GetColorU32(ImGuiCol_FrameBg), style.FrameRounding);
    draw.AddRect(corner, end, ImGui::GetColorU32(ImGuiCol_Border), style.FrameRounding);
    draw.AddText({corner.x + style.FramePadding.x, corner.y + style.FramePadding.y}, ImGui::GetColorU32(ImGuiCol_Text),
                 text.data(), text.data() + text.size());
    // Drawing straight into the list does not move the layout on. The dummy claims the space, so
    // SameLine works after the box.
    ImGui::Dummy(size);
}

void BringToFront()
{
    if (ImGuiWindow* window = GImGui ? GImGui->CurrentWindow : nullptr)
        ImGui::BringWindowToDisplayFront(window);
}

void NoteItem(std::string_view text)
{
    ImGuiWindow* window = GImGui ? GImGui->CurrentWindow : nullptr;
    // ImGui does not display what follows "##", so "Delete##3" is noted as "Delete". A label that
    // begins with it has nothing to show and is not noted.
    text = text.substr(0, text.find("##"));
    if (!window || text.empty())
        return;
    // Reads the item drawn last, so the call has to come directly after the widget it names. The
    // box is cut to the visible part of the window, and an item scrolled wholly out of sight is
    // left out.
    ImRect box = GImGui->LastItemData.Rect;
    box.ClipWithFull(window->ClipRect);
    if (box.GetWidth() <= 0 || box.GetHeight() <= 0)
        return;
    noted.push_back({std::string(text), box, window->RootWindow});
}

const std::vector<ShownItem>& ShownItems()
{
    // Refers to the list itself, which the next frame rebuilds; copy what has to last longer.
    return shownItems;
}

// Takes screen pixels with y up, as the stored areas do. Windows that take no mouse input do not
// count.
bool IsOverWindow(Vector2 point)
{
    return std::ranges::any_of(windowAreas, [&](const Rect& window) { return window.Contains(point); });
}

}
