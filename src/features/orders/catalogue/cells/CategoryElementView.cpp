#include "features/orders/catalogue/cells/CategoryElementViewModel.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseCollectionViewCell.h"

/// A category's tile, "Views/UI/CategoryElementView". Every sprite here is global, so the category's sprite stands
/// without the folder of the element's sprite name.
class CategoryElementView : public BaseCollectionViewCell<CategoryElementViewModel> {
public:
    Handle<Ui::Sprite> Sprite;
    Handle<Ui::Button> Button;

private:
    void Bind(BindingSet<CategoryElementViewModel>& set) override
    {
        set.SpriteName(Sprite, &CategoryElementViewModel::RawSpriteName);
        set.Click(Button, &CategoryElementViewModel::OnSelectCommand);
        Button->SetNormalSprite(ViewModel()->RawSpriteName());
    }
};

DESCRIBE(CategoryElementView)
{
    Base<BaseCollectionViewCell<CategoryElementViewModel>>();
    FIELDS(Sprite, Button);
}
