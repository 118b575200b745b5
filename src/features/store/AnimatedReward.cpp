/*
 * Shows a gained or lost amount on one of four labels, lets it rise, hides it and then calls back.
 * The public methods differ only in label and text and all end in Play. The component has a single
 * callback and a single counter, so a new animation takes the place of a running one's callback,
 * even on another label.
 */
#include "features/store/AnimatedReward.h"

#include "engine/scene/SceneObject.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"

namespace {

constexpr float RiseSeconds = 1.2f;
constexpr float RiseHeight = 60;

}

std::string AnimatedReward::AmountText(int amount, const std::string& currency)
{
    // The sign is written by hand, so 250 gives "+250", 0 gives "+0" and -30 gives "-30". Widening
    // before the negation matters for the lowest int, whose positive value does not fit an int.
    return fmt::format("{}{} {}", amount < 0 ? "-" : "+", amount < 0 ? -static_cast<long long>(amount) : amount,
                       currency);
}

void AnimatedReward::ShowMoneyAnimation(int amount, const std::string& currency, std::function<void()> callback)
{
    Play(CoinsLabel, AmountText(amount, currency), std::move(callback));
}

void AnimatedReward::ShowGemAnimation(int amount, const std::string& currency, std::function<void()> callback)
{
    Play(GemsLabel, AmountText(amount, currency), std::move(callback));
}

void AnimatedReward::ShowExpAnimation(int amount, std::function<void()> callback)
{
    Play(XpLabel, AmountText(amount, "exp"), std::move(callback));
}

void AnimatedReward::ShowTipsAnimation(int amount, std::function<void()> callback)
{
    Play(TipsLabel, AmountText(amount, "tips"), std::move(callback));
}

void AnimatedReward::Play(const Handle<Ui::Label>& label, const std::string& text, std::function<void()> callback)
{
    _callback = std::move(callback);
    // The number tells this run from later ones. If run 1 is still rising when run 2 starts, run 1
    // ends with 1 against 2, hides its label and leaves the callback to run 2.
    const int playing = ++_playing;
    label->SetText(text);
    const auto object = label->GetObject();
    object->SetActive(true);
    const auto transform = label->GetTransform();
    // Back to the start height, since an earlier run leaves the label at RiseHeight.
    transform->SetLocalPosition(transform->LocalPosition().WithY(0));
    Tweens::LocalMove(transform, Axis::Y, RiseHeight, RiseSeconds).OnComplete(Weak(this, [this, object, playing] {
        if (object)
            object->SetActive(false);
        // A later animation has its own end.
        if (playing == _playing)
            Callback();
    }));
}

void AnimatedReward::Callback()
{
    // The field is emptied before the call, so the callback runs once at most and may itself start
    // an animation with a new callback that is not wiped afterwards.
    if (_callback)
        std::exchange(_callback, {})();
}

DESCRIBE(AnimatedReward)
{
    Base<Component>();
    FIELDS(CoinsLabel, GemsLabel, XpLabel, TipsLabel);
}
