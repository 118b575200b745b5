#include "devtools/gui/DebugConsoleButton.h"

#include "devtools/gui/DevGui.h"
#include "devtools/gui/DevManager.h"
#include "engine/Application.h"
#include "runtime/reflection/Describe.h"

#include <imgui.h>

DebugConsoleButton::DebugConsoleButton() = default;
DebugConsoleButton::~DebugConsoleButton() = default;

Rect DebugConsoleButton::Place(Vector2 pos, Vector2 size, float width, float height)
{
    Rect place{std::clamp(pos.X, 0.0f, 1.0f) * width, std::clamp(pos.Y, 0.0f, 1.0f) * height,
               std::clamp(size.X, 0.0f, width), std::clamp(size.Y, 0.0f, height)};
    if (place.XMax() > width)
        place.X = std::clamp(place.X, 0.0f, width - place.Width);
    if (place.YMax() > height)
        place.Y = std::clamp(place.Y, 0.0f, height - place.Height);
    return place;
}

void DebugConsoleButton::OnCreate()
{
    // A scripted run takes the pictures that players see, so there the button shows only when the run asks for the
    // developer windows by name.
    const LaunchSettings& launch = Application::Settings();
    if (!DevGui::IsAllowed() || (launch.Scripted && !launch.DeveloperTools))
        SetEnabled(false);
}

void DebugConsoleButton::OnEnable()
{
    _pass = std::make_unique<DevGui::Pass>([this] { DrawGUI(); }, 20);
}

void DebugConsoleButton::OnDisable()
{
    _pass.reset();
}

void DebugConsoleButton::DrawGUI() const
{
    // Placed on the screen that shows, so that a corner stays a corner whatever the window's shape.
    const Vector2 screen = DevGui::LogicalSize();
    const Rect place = Place(pos, size, screen.X, screen.Y);
    ImGui::SetNextWindowPos({place.X, place.Y});
    ImGui::SetNextWindowSize({place.Width, place.Height});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoFocusOnAppearing;
    if (ImGui::Begin("###DebugConsoleButton", nullptr, flags)) {
        // In front of the dock and the windows that it shows, so that it also hides them.
        DevGui::BringToFront();
        const bool pressed = ImGui::Button(text.c_str(), {place.Width, place.Height});
        DevGui::NoteItem(text);
        if (pressed)
            if (const Handle<DevManager> host = DevManager::Instance())
                host->Toggle();
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
}

DESCRIBE(DebugConsoleButton)
{
    Base<Component>();
    FIELDS(text, pos, size);
}
