#pragma once

#include "devtools/gui/DevSingleTon.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <memory>

namespace DevGui {
class Pass;
}

/// Measures the frame rate over fixed intervals and draws the last rate over a bar chart of the recent ones.
class HUDFPS : public DevSingleTon<HUDFPS> {
public:
    struct ColorSet {
        Color32 fast{0, 255, 0, 255};
        Color32 normal{255, 255, 0, 255};
        Color32 slow{255, 0, 0, 255};
        Color32 none{0, 0, 0, 51};
        float blend = 0.5f;
    };

    /// One sample's column: a colour per pixel row, from the bottom.
    struct EachBar {
        std::vector<Color32> bar;
    };

    HUDFPS();
    ~HUDFPS() override;

    float updateInterval = 0.5f;
    Rect widgetRect{10, 10, 50, 50};
    ColorSet colorSet;

    float Fps() const { return fps; }
    const std::vector<EachBar>& History() const { return fpsHistory; }
    /// The column of a rate r in a chart of `height` rows.
    static EachBar MakeBar(int rate, int height, const ColorSet& colours);
    /// "60.00 FPS", and its colour: red below 10, yellow below 30, green otherwise.
    static std::string Text(float fps);
    static Color32 TextColor(float fps);
    /// Counts a frame of that many seconds at that time scale, as every frame does.
    void CountFrame(float seconds, float timeScale);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnFrame() override;
    void DrawGUI() const;

    float accumulate = 0;
    int frames = 0;
    float timeCount = 0;
    float fps = 0;
    std::vector<EachBar> fpsHistory;
    int fpsWidth = 0;
    int fpsHeight = 0;
    std::unique_ptr<DevGui::Pass> _pass;
};
