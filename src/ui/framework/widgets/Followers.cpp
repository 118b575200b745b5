/*
 * Moves transforms after others once a frame: one component eases its own object towards a target
 * in world space, the other pins a separate object to a widget's place on the screen. Both skip
 * the frame while a reference is empty.
 */
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "kits/widgets/InputCamera.h"
#include "runtime/reflection/Describe.h"

/// Trails a transform.
class UISmoothFollow : public Component {
public:
    Handle<Transform> Target;
    float Damping = 5;

private:
    void OnFrame() override
    {
        // Covers a share of the remaining distance, so the follower slows as it nears: at 60
        // frames a second and a damping of 5 that is 5/60, about 8% a frame.
        if (Target)
            GetTransform()->SetPosition(
                Vector3::Lerp(GetTransform()->Position(), Target->Position(), Time::Delta() * Damping));
    }
};

/// Keeps an object that is placed in screen pixels over a widget.
class GlintFollower : public Component {
public:
    Handle<Transform> Follower, Master;
    // In screen pixels, as it is added after the projection.
    Vector3 Offset;

private:
    void OnFrame() override
    {
        if (Follower && Master)
            Follower->SetPosition(Ui::InputCamera::Main()->GetCamera()->WorldToScreenPoint(Master->Position()) +
                                  Offset);
    }
};

DESCRIBE(UISmoothFollow)
{
    Base<Component>();
    FIELDS(Target, Damping);
}

DESCRIBE(GlintFollower)
{
    Base<Component>();
    FIELDS(Follower, Master, Offset);
}
