#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

#include <memory>

namespace DevGui {
class Pass;
}

/// One button, there in a run that offers developer windows, that shows and hides the host: for a screen without a
/// keyboard. A scripted run shows it only when started with `--dev`.
class DebugConsoleButton : public Component {
public:
    DebugConsoleButton();
    ~DebugConsoleButton() override;

    std::string text = "C";
    /// A fraction, 0 to 1, of the screen's width and height.
    Vector2 pos;
    /// In logical units.
    Vector2 size;

    /// The button's rectangle on a screen of that many units.
    static Rect Place(Vector2 pos, Vector2 size, float width, float height);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void DrawGUI() const;

    std::unique_ptr<DevGui::Pass> _pass;
};
