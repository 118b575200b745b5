/*
 * Draws the unlock popup: one Bind call ties the labels and pictures to the view model, tints an
 * occasion's picture, plays a sound and sets the delayed close. The block at the end describes the
 * class, its view path and its widgets for reflection.
 */
#include "controller/GameController.h"
#include "features/orders/UnlockPopupViewModel.h"
#include "foundation/sound/SoundService.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseViewController.h"

class UnlockPopupView : public BaseViewController<UnlockPopupViewModel>, public IBnxModalVantorView {
public:
    // The handles are listed again in FIELDS below, so one renamed here must be renamed there.
    Handle<Ui::Label> LabelUnlockItemName, LabelUnlockItemDescription;
    Handle<Ui::Picture> TextureUnlock;
    Handle<Ui::Sprite> ImageHidden, ImageUnlock, IconBg;

private:
    using Popup = UnlockPopupViewModel;

    static constexpr float SecondsShown = 2;
    static constexpr int OccasionSize = 78;

    void Bind(BindingSet<Popup>& set) override
    {
        set.Text(LabelUnlockItemName, &Popup::ItemName);
        set.Text(LabelUnlockItemDescription, &Popup::UnlockDescription);
        set.Picture(TextureUnlock, &Popup::Thumbnail);
        // ImageHidden has the opposite condition, so exactly one of the two is active. ImageUnlock
        // goes by SpriteName alone and can show beside either.
        set.Active(TextureUnlock, [](const Popup& popup) { return !popup.Thumbnail.empty(); });
        set.SpriteName(ImageUnlock, &Popup::SpriteName);
        set.Active(ImageUnlock, [](const Popup& popup) { return !popup.SpriteName.empty(); });
        set.Active(ImageHidden, [](const Popup& popup) { return popup.Thumbnail.empty(); });
        set.Active(IconBg, &Popup::IconBgEnabled);

        const auto game = GameController::Instance();
        // Read once here and not bound, so the view model's Init must have run before Bind.
        if (ViewModel()->IconBgEnabled) {
            // The thumbnail's path doubles as the key to the occasion's colour.
            IconBg->SetColor(game->GetOccasionBgColor(ViewModel()->Thumbnail));
            TextureUnlock->SetColor({0.26f, 0.22f, 0.21f, 1});
            // On its round backdrop, in the middle of the box that holds both.
            TextureUnlock->SetDimensions(OccasionSize, OccasionSize);
        }
        game->SoundService->PlaySoundEffect(Korrin::Services::SoundService::QoxaSoundFx::UnlockSomething);
        // A close takes this popup alone, even from under a screen opened over it.
        CallLater(SecondsShown, [this] { ViewModel()->DoClose(); });
    }
};

DESCRIBE(UnlockPopupView)
{
    Base<BaseViewController<UnlockPopupViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/UnlockPopupView"));
    FIELDS(LabelUnlockItemName, LabelUnlockItemDescription, TextureUnlock, ImageHidden, ImageUnlock, IconBg);
}
