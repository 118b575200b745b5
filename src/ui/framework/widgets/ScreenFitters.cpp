#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "kits/canvas/CanvasRoot.h"
#include "kits/widgets/InputCamera.h"
#include "kits/widgets/RectTransform.h"
#include "runtime/reflection/Describe.h"

enum class Ratio { r9x19, r9x16, r3x4 };
DESCRIBE_ENUM(Ratio, r9x19, r9x16, r3x4)

/// Shrinks its object by as much as the window is wider than the shape that it was made for.
class AspectRatioScaler : public Component {
public:
    Ratio ReferenceRatio = Ratio::r9x19;

private:
    void OnFirstFrame() override
    {
        static constexpr std::array Aspects{9.0f / 19, 1.5f, 0.75f};
        const float difference = Screen::Aspect() - Aspects.at(static_cast<std::size_t>(ReferenceRatio));
        if (const auto area = GetComponent<Ui::RectTransform>())
            area->SetPivot(area->Pivot() + Vector2{0, 2 * difference});
        GetTransform()->SetLocalScale(GetTransform()->LocalScale() - Vector3::One * difference);
    }
};

/// Makes a move of a fifth of an inch the limit between taps and drags, on the input camera above it.
class UICameraThresholdManager : public Component {
    void OnFirstFrame() override
    {
        const float threshold = Screen::Density() > 0 ? Screen::Density() * 0.2f : 12.8f;
        const auto camera = GetComponentInParent<Ui::InputCamera>();
        camera->MouseDragThreshold = camera->MouseClickThreshold = threshold;
        camera->TouchDragThreshold = camera->TouchClickThreshold = threshold;
    }
};

/// Has a canvas drawn by the screens' camera, as soon as there is one.
class GlintCanvas : public Component {
public:
    Handle<::Canvas::CanvasRoot> Canvas;

private:
    void OnFrame() override
    {
        if (const auto camera = Ui::InputCamera::Main()) {
            Canvas->SetWorldCamera(camera->GetCamera());
            SetEnabled(false);
        }
    }
};

DESCRIBE(AspectRatioScaler)
{
    Base<Component>();
    FIELDS(ReferenceRatio);
}

DESCRIBE(UICameraThresholdManager)
{
    Base<Component>();
}

DESCRIBE(GlintCanvas)
{
    Base<Component>();
    FIELDS(Canvas);
}
