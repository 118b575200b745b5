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
    Handle<SceneObject> FilledDot, PriceGroup;

private:
    using Slot = OutfitSlotElementViewModel;

    void Bind(BindingSet<Slot>& set) override
    {
        set.Click(SlotButton, &Slot::SlotCommand);
        set.Text(CaptionLabel, &Slot::Caption);
        set.Active(CaptionLabel, &Slot::IsLocked).WithConversion(Converters::Not);
        set.Active(LockedSprite, &Slot::IsLocked);
        set.Active(PriceGroup, &Slot::IsLocked);
        set.Text(PriceLabel, &Slot::PriceText);
        set.SpriteName(PriceIcon, &Slot::PriceSprite);
        set.Active(PriceIcon, &Slot::PriceSprite).WithConversion(Converters::NotEqualTo, "");
        set.Call(
            this, [this](bool isEmpty) { FilledDot->SetActive(!isEmpty && !ViewModel()->IsLocked); }, &Slot::IsEmpty);
        set.Call(this, [this](bool isSelected) { GetComponent<Ui::Widget>()->SetOn(isSelected); }, &Slot::IsSelected);
    }
};

DESCRIBE(OutfitSlotElementView)
{
    Base<BaseCollectionViewCell<OutfitSlotElementViewModel>>();
    FIELDS(SlotButton, CaptionLabel, PriceLabel, LockedSprite, PriceIcon, FilledDot, PriceGroup);
}
