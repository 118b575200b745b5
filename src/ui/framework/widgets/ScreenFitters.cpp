#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "foundation/extensions/ImageExtensions.h"
#include "kits/canvas/CanvasRoot.h"
#include "kits/widgets/InputCamera.h"
#include "kits/widgets/RectTransform.h"
#include "runtime/reflection/Describe.h"

enum class Ratio { r9x19, r9x16, r3x4 };
DESCRIBE_ENUM(Ratio, r9x19, r9x16, r3x4)

/// Shrinks its object by as much as the window is wider than the shape that it was made for, keeping its rectangle
/// where it is.
class AspectRatioScaler : public Component {
public:
    Ratio ReferenceRatio = Ratio::r9x19;

private:
    void OnEnable() override
    {
        // Not 9 / 16 for the middle one: the shapes' screens were drawn so.
        static constexpr std::array Aspects{9.0f / 19, 1.5f, 0.75f};
        _aspect = Aspects.at(static_cast<std::size_t>(ReferenceRatio));
        const auto camera = Camera::Main();
        _deviceAspect = camera ? camera->Aspect() : Screen::Aspect();
        _rect = GetComponent<Ui::RectTransform>();
        if (_rect)
            _defaultPivot = _rect->Pivot();
        _defaultScale = GetTransform()->LocalScale();
    }

    void OnFrame() override
    {
        const float difference = _deviceAspect - _aspect;
        if (difference == _difference)
            return;
        const Vector3 scale = _defaultScale - Vector3::One * difference;
        if (GetTransform()->LocalScale() != scale) {
            RectTransformExtension::SetPivot(_rect, {_defaultPivot.X, _defaultPivot.Y + 2 * difference});
            GetTransform()->SetLocalScale(scale);
        }
        _difference = difference;
    }

    float _aspect = 0;
    float _deviceAspect = 0;
    Handle<Ui::RectTransform> _rect;
    float _difference = 0;
    Vector3 _defaultScale;
    Vector2 _defaultPivot;
};

/// Makes a move of a fifth of an inch the limit between taps and drags, on its input camera: by default the one above
/// it.
class UICameraThresholdManager : public Component {
public:
    Handle<Ui::InputCamera> UICamera;

private:
    void OnCreate() override
    {
        if (!UICamera)
            UICamera = GetComponentInParent<Ui::InputCamera>();
    }

    void OnFirstFrame() override
    {
        const float threshold = Screen::Density() > 0 ? Screen::Density() * 0.2f : 12.8f;
        UICamera->MouseDragThreshold = UICamera->MouseClickThreshold = threshold;
        UICamera->TouchDragThreshold = UICamera->TouchClickThreshold = threshold;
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
    FIELDS(UICamera);
    Mark(OptionalReferences{{"UICamera"}});
}

DESCRIBE(GlintCanvas)
{
    Base<Component>();
    FIELDS(Canvas);
}
