#include "engine/math/Curve.h"
#include "engine/scene/Time.h"
#include "kits/widgets/Sprite.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"

namespace UI::Elements {

/// Fills a ring clockwise and empties it the other way round, again and again.
class LoadingIconAnimation : public Component {
public:
    Handle<Ui::Sprite> LoadingIcon;
    Curve AnimCurve = Curve::EaseInOut(0, 0, 1, 1);
    /// Of one filling or emptying.
    float AnimationDuration = 0.6f;

private:
    void OnEnable() override { _time = 0; }
    void OnFrame() override
    {
        _time += Time::Delta() / AnimationDuration;
        LoadingIcon->SetFillAmount(AnimCurve.Evaluate(Math::PingPong(_time, 1)));
        LoadingIcon->SetFillMethod(Ui::FillMethod::Radial, RoundDown(_time) % 2 == 1);
    }

    float _time = 0;
};

}

DESCRIBE(UI::Elements::LoadingIconAnimation)
{
    Base<Component>();
    FIELDS(LoadingIcon, AnimCurve, AnimationDuration);
}
