#include "features/quests/AnimatedQuestButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Grid.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"

void AnimatedQuestButton::SetCurrentState(State state)
{
    _currentState = state;
    const auto show = [](const Handle<SceneObject>& sign, bool shown) {
        if (sign)
            sign->SetActive(shown);
    };
    switch (state) {
    case State::NONE:
        _readyCount = 0;
        show(FinishSign, false);
        show(ProgressSign, false);
        break;
    case State::PROGRESS:
        _readyCount = 1;
        show(FinishSign, false);
        show(ProgressSign, true);
        break;
    case State::FINISH:
        _readyCount = 1;
        show(FinishSign, true);
        show(ProgressSign, false);
        break;
    }
    if (SignGrid)
        SignGrid->Reposition();
}

void AnimatedQuestButton::SetAnimated(bool animated)
{
    if (animated && !_animated && IsActiveAndEnabled())
        Tweens::Scale(GetTransform(), 1.12f, 0.3f).SetLoops(2, LoopType::Yoyo);
    _animated = animated;
}

void AnimatedQuestButton::OnEnable()
{
    SetCurrentState(_currentState);
}

DESCRIBE(AnimatedQuestButton)
{
    Base<Component>();
    Mark(OptionalReferences{{"LabelQuestState", "Button", "TimeImageIndicator", "SignGrid"}});
    FIELDS(LabelQuestState, Button, TimeImageIndicator, FinishSign, ProgressSign, SignGrid);
}
