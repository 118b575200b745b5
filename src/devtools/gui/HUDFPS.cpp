#include "devtools/gui/HUDFPS.h"

#include "devtools/gui/DevGui.h"
#include "engine/scene/Time.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"

#include <cmath>
#include <imgui.h>

namespace {

Color32 Mix(Color32 from, Color32 to, float amount)
{
    const auto mix = [&](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(RoundAway(static_cast<float>(a) + (static_cast<float>(b) - a) * amount));
    };
    return {mix(from.R, to.R), mix(from.G, to.G), mix(from.B, to.B), mix(from.A, to.A)};
}

ImU32 ToGui(Color32 colour)
{
    return IM_COL32(colour.R, colour.G, colour.B, colour.A);
}

}

HUDFPS::HUDFPS() = default;
HUDFPS::~HUDFPS() = default;

HUDFPS::EachBar HUDFPS::MakeBar(int rate, int height, const ColorSet& colours)
{
    EachBar column;
    if (height <= 0)
        return column;
    const Color32 top = rate >= 30 ? colours.fast : colours.normal;
    const Color32 body = Mix(top, colours.none, colours.blend);
    const int row = std::clamp(rate, 0, height - 1);
    column.bar.resize(static_cast<size_t>(height), colours.none);
    for (int index = 0; index < row; ++index)
        column.bar[static_cast<size_t>(index)] = body;
    column.bar[static_cast<size_t>(row)] = top;
    return column;
}

std::string HUDFPS::Text(float value)
{
    return fmt::format("{:.2f} FPS", value);
}

Color32 HUDFPS::TextColor(float value)
{
    if (value < 10)
        return {255, 0, 0, 255};
    if (value < 30)
        return {255, 255, 0, 255};
    return {0, 255, 0, 255};
}

void HUDFPS::OnEnable()
{
    fpsWidth = Truncate(widgetRect.Width);
    fpsHeight = Truncate(widgetRect.Height);
    timeCount = updateInterval;
    fpsHistory.clear();
    _pass = std::make_unique<DevGui::Pass>([this] { DrawGUI(); }, 10);
}

void HUDFPS::OnDisable()
{
    _pass.reset();
}

void HUDFPS::OnFrame()
{
    CountFrame(Time::UnscaledDelta(), Time::Scale());
}

void HUDFPS::CountFrame(float seconds, float timeScale)
{
    if (seconds <= 0)
        return;
    timeCount -= seconds;
    accumulate += timeScale / seconds;
    ++frames;
    if (timeCount > 0)
        return;
    // A steady rate is one whole number of frames a second, but a frame's duration is a float that 1 / rate does not
    // meet exactly: 1 / (1 / 30.0f) is 29.99999. The sample is taken as it reads, to the hundredth, so that a steady
    // 30 shows "30.00 FPS" in the colour of 30 and fills its bar to row 30, not to row 29 in the colour below it.
    fps = std::round(accumulate / static_cast<float>(frames) * 100) / 100;
    timeCount = updateInterval;
    accumulate = 0;
    frames = 0;
    fpsHistory.push_back(MakeBar(Truncate(fps), fpsHeight, colorSet));
    if (fpsHistory.size() > static_cast<size_t>(std::max(fpsWidth, 0)))
        fpsHistory.erase(fpsHistory.begin(), fpsHistory.end() - std::max(fpsWidth, 0));
}

void HUDFPS::DrawGUI() const
{
    // The rectangle is in screen pixels; the interface works in logical units.
    const Vector2 scale = DevGui::Scale();
    const ImVec2 origin{widgetRect.X / scale.X, widgetRect.Y / scale.Y};
    const ImVec2 size{widgetRect.Width / scale.X, widgetRect.Height / scale.Y};
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    if (fpsWidth > 0 && fpsHeight > 0) {
        const float column = size.x / static_cast<float>(fpsWidth);
        const float row = size.y / static_cast<float>(fpsHeight);
        // Every pixel of the chart once, in its own colour, as the chart's picture holds it: a sample's column, or
        // the clear colour where the history is shorter. The oldest sample stands at the right edge, each later one
        // a column further left.
        for (int slot = 0; slot < fpsWidth; ++slot) {
            const std::vector<Color32>* bar =
                slot < std::ssize(fpsHistory) ? &fpsHistory[static_cast<size_t>(slot)].bar : nullptr;
            const auto colourAt = [&](int height) {
                return bar && height < std::ssize(*bar) ? (*bar)[static_cast<size_t>(height)] : colorSet.none;
            };
            const float right = origin.x + size.x - static_cast<float>(slot) * column;
            for (int start = 0, end = 0; start < fpsHeight; start = end) {
                const Color32 colour = colourAt(start);
                for (end = start + 1; end < fpsHeight && colourAt(end) == colour;)
                    ++end;
                const float bottom = origin.y + size.y - static_cast<float>(start) * row;
                draw.AddRectFilled({right - column, bottom - static_cast<float>(end - start) * row}, {right, bottom},
                                   ToGui(colour));
            }
        }
    }
    // The text's style: a font of 10 inside a padding of 5, in screen pixels as the rectangle is.
    const float fontSize = 10 / scale.Y;
    draw.AddText(ImGui::GetFont(), fontSize, {origin.x + 5 / scale.X, origin.y + 5 / scale.Y}, ToGui(TextColor(fps)),
                 Text(fps).c_str());
}

DESCRIBE(HUDFPS)
{
    Base<Component>();
    FIELDS(updateInterval, widgetRect);
}
