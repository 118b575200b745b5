#include "ui/framework/widgets/AnimatedReward.h"

#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/InputCamera.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr float RiseHeight = 70;
constexpr float RiseSeconds = 1.2f;
/// Pixels kept between what rises and the edges of the screen: the gap of the screen's columns of buttons.
constexpr float ScreenMargin = 12;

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
    KeepOnScreen(*label);
    label->GetObject()->SetActive(true);
    Tweens::LocalMove(transform, Axis::Y, RiseHeight, RiseSeconds).OnComplete(Weak(this, [label, ended] {
        if (label)
            label->GetObject()->SetActive(false);
        ended();
    }));
}

void AnimatedReward::KeepOnScreen(Ui::Label& label)
{
    const auto holder = GetTransform();
    if (!_placed)
        _placed = holder->LocalPosition();
    const bool othersRise =
        std::ranges::any_of(std::array{CoinsLabel, GemsLabel, XpLabel, TipsLabel}, [&](const auto& other) {
            return other && other.Get() != &label && other->GetObject()->IsActiveSelf();
        });
    if (!othersRise)
        holder->SetLocalPosition(*_placed);
    const auto parent = label.GetTransform()->Parent();
    const auto viewer = Ui::InputCamera::Of(*GetObject());
    const auto camera = viewer ? viewer->GetCamera() : nullptr;
    const Vector2 size = label.NaturalSize(std::numeric_limits<float>::infinity());
    if (!parent || !camera || size.X <= 0 || size.Y <= 0)
        return;
    // The label at the top of its rise, on the screen.
    const Vector3 from = label.GetTransform()->LocalPosition();
    const Vector2 low =
        camera->WorldToScreenPoint(parent->TransformPoint(from + Vector3{-size.X / 2, RiseHeight - size.Y / 2, 0}))
            .XY();
    const Vector2 high =
        camera->WorldToScreenPoint(parent->TransformPoint(from + Vector3{size.X / 2, RiseHeight + size.Y / 2, 0})).XY();
    const Vector2 pixelsPerUnit{(high.X - low.X) / size.X, (high.Y - low.Y) / size.Y};
    if (pixelsPerUnit.X <= 0 || pixelsPerUnit.Y <= 0)
        return;
    const Vector2 screen = Screen::Size();
    float across = 0;
    if (high.X - low.X > screen.X - 2 * ScreenMargin)
        across = (screen.X - high.X - low.X) / 2;
    else if (low.X < ScreenMargin)
        across = ScreenMargin - low.X;
    else if (high.X > screen.X - ScreenMargin)
        across = screen.X - ScreenMargin - high.X;
    const float down = std::min(0.0f, screen.Y - ScreenMargin - high.Y);
    if (across == 0 && down == 0)
        return;
    // The holder's units are its parent's, which scale as the label's parent does.
    const Vector3 scale = parent->LossyScale(), holderScale = holder->Parent() ? holder->Parent()->LossyScale() : scale;
    const Vector3 move{across / pixelsPerUnit.X * scale.X / holderScale.X,
                       down / pixelsPerUnit.Y * scale.Y / holderScale.Y, 0};
    holder->SetLocalPosition(holder->LocalPosition() + move);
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
