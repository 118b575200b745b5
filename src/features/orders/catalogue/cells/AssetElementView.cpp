/*
 * Ties the widgets of a product tile to its view model. Bind connects texts, picture, button and
 * lock group to the cell, while OnSelected sets the two selection sprites by hand, because they
 * depend on the toggle's value and the lock together.
 */
#include "data/catalogue/Product.h"
#include "engine/scene/SceneObject.h"
#include "features/orders/catalogue/cells/AssetElementViewModel.h"
#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Toggle.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseCollectionViewCell.h"

/// A product's tile, "Views/UI/AssetElementView": its picture, order cost and time, and its lock. Its toggle shows it
/// chosen, but never while it is locked.
class AssetElementView : public BaseCollectionViewCell<AssetElementViewModel> {
public:
    Handle<Ui::Label> OrderCostLabel, TimeLabel, LockLabel;
    Handle<Ui::Sprite> FrameSprite, SelectedSprite;
    Handle<Ui::Picture> AssetSprite;
    Handle<Ui::Button> AssetButton;
    Handle<SceneObject> LockedGroup, OrderTimeGroup;
    Handle<Ui::Toggle> SelectedToggle;

    // Shows exactly one of the two sprites. Without a view model the tile counts as unlocked and
    // follows the value.
    void OnSelected(bool value)
    {
        const auto model = ViewModel();
        if (model && model->Locked) {
            FrameSprite->SetEnabled(true);
            SelectedSprite->SetEnabled(false);
            // Turns the toggle itself back off; otherwise it would stay on while the sprites show
            // the tile as not chosen.
            SelectedToggle->Set(false, false);
            return;
        }
        FrameSprite->SetEnabled(!value);
        SelectedSprite->SetEnabled(value);
    }

private:
    using Cell = AssetElementViewModel;

    // Reads through the cell's product, so a cell without one shows 0.
    static int OrderCostOf(const Cell& cell) { return cell.Asset ? cell.Asset->OrderCost : 0; }

    void Bind(BindingSet<Cell>& set) override
    {
        set.Text(OrderCostLabel, &OrderCostOf).WithConversion(Converters::StringFormat, "{0}");
        set.Text(TimeLabel, &Cell::OrderTime).WithConversion(Converters::TimerText, 1);
        set.Click(AssetButton, &Cell::SelectAssetCommand);
        set.Picture(AssetSprite, &Cell::SpriteName);
        set.Active(LockedGroup, &Cell::Locked);
        // Bound under the name of the Locked property, so renaming that property means changing
        // this string too.
        set.Text(LockLabel, Announced{"Locked", &Cell::LockMessage});
    }
};

DESCRIBE(AssetElementView)
{
    Base<BaseCollectionViewCell<AssetElementViewModel>>();
    FIELDS(OrderCostLabel, TimeLabel, LockLabel, FrameSprite, SelectedSprite, AssetSprite, AssetButton, LockedGroup,
           OrderTimeGroup, SelectedToggle);
    METHODS(OnSelected);
}
