/*
 * Shows the found currency on a card that needs no input. Loading the view fills the texts and
 * icon from the view model, starts the particles and the slide in, and schedules the rest. Two
 * timers, both counted from that moment, start the slide out and then run the close command.
 */
#include "engine/scene/SceneObject.h"
#include "features/store/CollectCurrencyViewModel.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseViewController.h"

namespace {

// Used for both the way in and the way out, and in both timers, so a change here keeps them in
// step.
constexpr float SlideSeconds = 0.8f;
constexpr float StaySeconds = 3.5f;
/// Below the screen, where the card goes when it leaves.
constexpr float OutOfSight = -800;

}

/// Slides the card in, holds it and slides it out; then the popup closes itself.
class CollectCurrencyView : public BaseViewController<CollectCurrencyViewModel>, public IBnxModalVantorView {
public:
    Handle<SceneObject> ParticleContainer;
    Handle<Transform> CurrencyRewardPositioner;
    Handle<Ui::Label> TitleLabel, TitleShadowLabel, InfoLabel;
    Handle<Ui::Sprite> IconSprite;

protected:
    void ViewDidLoad() override
    {
        BaseViewController<CollectCurrencyViewModel>::ViewDidLoad();
        const auto reward = ViewModel();
        IconSprite->SetSpriteName(reward->IconName());
        TitleShadowLabel->SetText("");
        TitleLabel->SetText("You found ...");
        InfoLabel->SetText(reward->AmountText());
        ParticleContainer->SetActive(true);
        Tweens::LocalMove(CurrencyRewardPositioner, Axis::Y, 0, SlideSeconds);
        // The stay counts from the end of the slide in: 0.8 + 3.5 = 4.3 seconds after loading.
        CallLater(SlideSeconds + StaySeconds, [this] {
            ParticleContainer->SetActive(false);
            Tweens::LocalMove(CurrencyRewardPositioner, Axis::Y, OutOfSight, SlideSeconds);
        });
        // Closes once the slide out has had its time, at 2 * 0.8 + 3.5 = 5.1 seconds.
        CallLater(2 * SlideSeconds + StaySeconds, [this] { ViewModel()->CloseCommand.Execute(); });
    }
};

DESCRIBE(CollectCurrencyView)
{
    Base<BaseViewController<CollectCurrencyViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/CollectCurrencyView"));
    FIELDS(ParticleContainer, CurrencyRewardPositioner, TitleLabel, TitleShadowLabel, InfoLabel, IconSprite);
}
