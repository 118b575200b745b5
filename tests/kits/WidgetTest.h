#pragma once

#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "kits/widgets/Root.h"
#include "support/engine/EngineTest.h"

/// The engine with a UI root, in which one unit is one pixel.
class WidgetTest : public EngineTest {
protected:
    /// Puts a template under the root and runs a frame.
    Handle<SceneObject> Show(std::string_view xml)
    {
        const Handle<SceneObject> object = Spawn(xml, UiRoot->GetTransform());
        RunFrames();
        return object;
    }

    Handle<SceneObject> Named(std::string_view name) const
    {
        return UiRoot->GetTransform()->FindDescendant(name)->GetObject();
    }
    template <class T> Handle<T> Get(std::string_view name) const { return Named(name)->GetComponent<T>(); }

    /// As "x y width height" in whole pixels from the top left.
    std::string Where(std::string_view name) const
    {
        const Ui::RectTransform& area = *Get<Ui::RectTransform>(name);
        const Vector2 least = area.LocalToScreenPoint(area.LocalRect().Min());
        const Vector2 most = area.LocalToScreenPoint(area.LocalRect().Max());
        return fmt::format("{} {} {} {}", std::lround(least.X), std::lround(Screen::Size().Y - most.Y),
                           std::lround(most.X - least.X), std::lround(most.Y - least.Y));
    }

    void Press(Key key, Key modifier = Key::None)
    {
        for (const bool down : {true, false}) {
            for (const Key each : {modifier, key})
                Input::Post(InputEvent::KeyPress{each, down});
            RunFrames(2);
        }
    }

    Handle<Ui::Root> UiRoot = Ui::Root::Create();
};
