#include "ui/framework/widgets/AnimatedReward.h"

#include "engine/scene/SceneObject.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"

namespace {

constexpr float RiseHeight = 70;
constexpr float RiseSeconds = 1.2f;

const Color CashColor = Color::FromHex(0xF2B233);
const Color GemsColor = Color::FromHex(0x3CC7B4);
const Color ExpColor = Color::FromHex(0x9B7FD1);

/// A price in gems may rise on the money label: the word, not the label, says what it is counted in.
Color ColorOf(const std::string& currency)
{
    return currency.starts_with("gems") ? GemsColor : CashColor;
}

}

std::string AnimatedReward::AmountText(int amount, const std::string& currency)
{
    return fmt::format("{}{} {}", amount < 0 ? "-" : "+", amount < 0 ? -static_cast<long long>(amount) : amount,
                       currency);
}

void AnimatedReward::ShowMoneyAnimation(int amount, const std::string& currency, std::function<void()> callback)
{
    Play(CoinsLabel, AmountText(amount, currency), ColorOf(currency), std::move(callback));
}

void AnimatedReward::ShowGemAnimation(int amount, const std::string& currency, std::function<void()> callback)
{
    Play(GemsLabel, AmountText(amount, currency), GemsColor, std::move(callback));
}

void AnimatedReward::ShowExpAnimation(int amount, std::function<void()> callback)
{
    Play(XpLabel, AmountText(amount, "exp"), ExpColor, std::move(callback));
}

void AnimatedReward::ShowTipsAnimation(int amount, std::function<void()> callback)
{
    Play(TipsLabel, AmountText(amount, "tips"), CashColor, std::move(callback));
}

void AnimatedReward::Play(const Handle<Ui::Label>& label, const std::string& text, Color color,
                          std::function<void()> callback)
{
    _callback = std::move(callback);
    const int playing = ++_playing;
    // A later animation has its own end.
    const auto ended = [this, playing] {
        if (playing == _playing)
            Callback();
    };
    if (!label) {
        ended();
        return;
    }
    // Each label rises on its own from the middle of its holder, so that coins and experience earned together both
    // show; a new amount on the same label cuts the last one short.
    const auto transform = label->GetTransform();
    Tweens::Kill(TweenId(transform));
    label->SetText(text);
    label->SetColor(color);
    transform->SetLocalPosition(Vector3::Zero);
    label->GetObject()->SetActive(true);
    Tweens::LocalMove(transform, Axis::Y, RiseHeight, RiseSeconds).OnComplete(Weak(this, [label, ended] {
        if (label)
            label->GetObject()->SetActive(false);
        ended();
    }));
}

void AnimatedReward::OnDestroy()
{
    for (const auto& label : {CoinsLabel, GemsLabel, XpLabel, TipsLabel})
        if (label)
            Tweens::Kill(TweenId(label->GetTransform()));
}

void AnimatedReward::Callback()
{
    if (_callback)
        std::exchange(_callback, {})();
}

DESCRIBE(AnimatedReward)
{
    Base<Component>();
    FIELDS(CoinsLabel, GemsLabel, XpLabel, TipsLabel);
}
