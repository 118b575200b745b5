/*
 * Binds a brand's tile to its view model: the sprite, the white wash over a disabled brand and the
 * tap. The description at the end lists the widget handles for reflection.
 */
#include "data/catalogue/Brand.h"
#include "features/orders/catalogue/cells/BrandElementViewModel.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Sprite.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseCollectionViewCell.h"

namespace Assets::Project::Views::UI {

/// A brand's tile, "Views/UI/BrandElementView". Every sprite here is global, so the brand's sprite stands without
/// the folder of the model's sprite name.
class BrandElementView : public BaseCollectionViewCell<BrandElementViewModel> {
public:
    Handle<Ui::Sprite> Sprite;
    Handle<Ui::Button> Button;
    Handle<Ui::Sprite> WhiteWashSprite;

private:
    // Shared by the binding and the button, so both show the same name; a cell without a brand row
    // gives an empty one.
    static std::string SpriteOf(const BrandElementViewModel& cell) { return cell.Brand ? cell.Brand->SpriteName : ""; }

    void Bind(BindingSet<BrandElementViewModel>& set) override
    {
        Log::Info("BrandElementView");
        set.SpriteName(Sprite, &SpriteOf);
        set.Active(WhiteWashSprite, &BrandElementViewModel::IsDisabled);
        set.Click(Button, &BrandElementViewModel::SelectBrandCommand);
        // The button has a normal sprite of its own. It is set directly, once per Bind, and not
        // through the binding set.
        Button->SetNormalSprite(SpriteOf(*ViewModel()));
    }
};

}

DESCRIBE(Assets::Project::Views::UI::BrandElementView)
{
    Base<BaseCollectionViewCell<BrandElementViewModel>>();
    FIELDS(Sprite, Button, WhiteWashSprite);
}
