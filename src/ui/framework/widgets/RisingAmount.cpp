#include "ui/framework/widgets/RisingAmount.h"

#include "engine/scene/SceneObject.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Label.h"

namespace {

constexpr float RiseHeight = 70;
constexpr float RiseDuration = 1.2f;

std::string Signed(int amount)
{
    return fmt::format("{}{}", amount > 0 ? "+" : "", amount);
}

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

void Coins(const Handle<Ui::Label>& label, int amount, bool isBonus, std::function<void()> done)
{
    Show(label, Signed(amount) + (isBonus ? " cash bonus" : " cash"), Color::FromHex(0xF2B233), std::move(done));
}

void Gems(const Handle<Ui::Label>& label, int amount, bool isBonus, std::function<void()> done)
{
    Show(label, Signed(amount) + (isBonus ? " gems bonus" : " gems"), Color::FromHex(0x3CC7B4), std::move(done));
}

void Xp(const Handle<Ui::Label>& label, int amount, std::function<void()> done)
{
    Show(label, fmt::format("+{} XP", amount), Color::FromHex(0x9B7FD1), std::move(done));
}

void Tips(const Handle<Ui::Label>& label, int amount, std::function<void()> done)
{
    Show(label, fmt::format("+{} {}", amount, amount == 1 ? "tip" : "tips"), Color::FromHex(0xF2B233), std::move(done));
}

}
