/*
 * Restarts a label's rise from its local zero position on each call, then tweens it up and hides
 * it before reporting completion.
 */
#include "ui/framework/widgets/RisingAmount.h"

#include "engine/scene/SceneObject.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Label.h"

namespace {

constexpr float RiseHeight = 70;
constexpr float RiseDuration = 1.2f;

}

namespace RisingAmount {

void Show(const Handle<Ui::Label>& label, const std::string& text, Color color, std::function<void()> done)
{
    if (!label) {
        if (done)
            done();
        return;
    }
    const auto transform = label->GetTransform();
    // The earlier rise must stop first, or its completion would hide the label in the middle of
    // the new one.
    Tweens::Kill(TweenId(transform));
    label->SetText(text);
    label->SetColor(color);
    transform->SetLocalPosition(Vector3::Zero);
    label->GetObject()->SetActive(true);
    Tweens::LocalMove(transform, Axis::Y, RiseHeight, RiseDuration).OnComplete([label, done = std::move(done)] {
        if (!label)
            return;
        label->GetObject()->SetActive(false);
        if (done)
            done();
    });
}

}
