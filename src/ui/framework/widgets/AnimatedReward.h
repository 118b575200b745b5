#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <optional>

namespace Ui {
class Label;
}

/// A signed amount and its currency word that floats up over a character or a piece of furniture and fades. Each label
/// rises from the middle of a holder of its own, which the template places. Only the callback of the animation started
/// last runs at its end. What rises stays whole on the screen: over a piece near the top or a side of the screen the
/// labels start lower or further in, all together, so that they keep their places to one another.
class AnimatedReward : public Component {
public:
    static constexpr auto SHOW_COINS = "show_coins";
    static constexpr auto SHOW_GEMS = "show_gems";
    static constexpr auto SHOW_XP = "show_xp";
    static constexpr auto SHOW_TIPS = "show_tips";

    Handle<Ui::Label> CoinsLabel, GemsLabel, XpLabel, TipsLabel;

    /// The currency words that callers pass are "cash", "cash bonus", "gems" or "gems bonus".
    void ShowMoneyAnimation(int amount, const std::string& currency, std::function<void()> callback);
    void ShowGemAnimation(int amount, const std::string& currency, std::function<void()> callback);
    void ShowExpAnimation(int amount, std::function<void()> callback);
    void ShowTipsAnimation(int amount, std::function<void()> callback);

    /// "+25 cash", "-10 gems", "+0 exp".
    static std::string AmountText(int amount, const std::string& currency);

    /// At the end of the animation.
    void Callback();

protected:
    void OnDestroy() override;

private:
    void Play(const Handle<Ui::Label>& label, const std::string& text, Color color, std::function<void()> callback);
    /// Moves the labels so that `label`, rising from where it stands, keeps a margin from the top and the sides of the
    /// screen all the way up; from where the template put them when nothing else rises.
    void KeepOnScreen(Ui::Label& label);

    std::function<void()> _callback;
    /// Where the template put the labels.
    std::optional<Vector3> _placed;
    int _playing = 0;
};
