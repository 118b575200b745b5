/*
 * Binds one outfit slot's view model to the widgets of its cell, and the button's click to the
 * slot's command. The locked flag picks what is seen: a locked slot shows its price group, an
 * unlocked one its caption.
 */
#include "features/dressup/OutfitSlotElementViewModel.h"
#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseCollectionViewCell.h"

/// An outfit slot button.
class OutfitSlotElementView : public BaseCollectionViewCell<OutfitSlotElementViewModel> {
public:
    Handle<Ui::Button> SlotButton;
    Handle<Ui::Label> CaptionLabel, PriceLabel;
    Handle<Ui::Sprite> LockedSprite, PriceIcon;
    /// A ring inside the button's border: mint while the slot is chosen, white otherwise.
    Handle<Ui::Widget> BorderSprite;
    Handle<SceneObject> PriceGroup;

private:
    using Slot = OutfitSlotElementViewModel;

    void Bind(BindingSet<Slot>& set) override
    {
        set.Click(SlotButton, &Slot::SlotCommand);
        set.Text(CaptionLabel, &Slot::Caption);
        set.Active(CaptionLabel, &Slot::IsLocked).WithConversion(Converters::Not);
        // This sprite is not hidden on unlocking; only its image changes, so one widget serves as
        // both the lock and the worn mark.
        set.Call(
            this, [this](bool locked) { LockedSprite->SetSpriteName(locked ? "lock_white" : "worn_noborder"); },
            &Slot::IsLocked);
        set.Active(PriceGroup, &Slot::IsLocked);
        set.Text(PriceLabel, &Slot::PriceText);
        set.SpriteName(PriceIcon, &Slot::PriceSprite);
        // The same property sets the icon's image and decides whether the icon shows at all.
        set.Active(PriceIcon, &Slot::PriceSprite).WithConversion(Converters::NotEqualTo, "");
        set.Call(
            this,
            [this](bool isSelected) {
                GetComponent<Ui::Widget>()->SetOn(isSelected);
                // The ring is optional, while the cell's own widget takes the on state either way.
                if (BorderSprite)
                    BorderSprite->EditLook().Shape.BorderColor =
                        isSelected ? Color{0.2688679f, 1, 0.6584435f, 1} : Color::White;
            },
            &Slot::IsSelected);
    }
};

DESCRIBE(OutfitSlotElementView)
{
    Base<BaseCollectionViewCell<OutfitSlotElementViewModel>>();
    FIELDS(SlotButton, CaptionLabel, PriceLabel, LockedSprite, PriceIcon, BorderSprite, PriceGroup);
}
