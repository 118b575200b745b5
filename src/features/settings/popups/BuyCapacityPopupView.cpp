/*
 * Ties the widgets of the capacity popup to its view model. The texts and the picture follow
 * properties that the view model's Init fills, and the clicks run commands, so no price or
 * capacity is worked out here. The description at the end registers the view path and the widget
 * fields.
 */
#include "features/settings/popups/BuyCapacityPopupViewModel.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseViewController.h"

class BuyCapacityPopupView : public BaseViewController<BuyCapacityPopupViewModel>, public IBnxModalVantorView {
public:
    Handle<Ui::Label> LabelMessage, LabelCurrentCapacity, LabelNextCapacity, LabelCost;
    Handle<Ui::Button> BtnBuyCapacity, BtnClose;
    Handle<Ui::Picture> TextureFurnitureType;

private:
    void Bind(BindingSet<BuyCapacityPopupViewModel>& set) override
    {
        set.Text(LabelMessage, &BuyCapacityPopupViewModel::UnlockDescription);
        set.Text(LabelCurrentCapacity, &BuyCapacityPopupViewModel::CurrentCapacity);
        set.Text(LabelNextCapacity, &BuyCapacityPopupViewModel::NextCapacity);
        set.Text(LabelCost, &BuyCapacityPopupViewModel::CoinUpgradeCost);
        set.Picture(TextureFurnitureType, &BuyCapacityPopupViewModel::FurnitureTypeIcon);
        set.Click(BtnBuyCapacity, &BuyCapacityPopupViewModel::BuyCommand);
        // This command is not declared by the popup's own view model but inherited; closing this
        // way buys nothing.
        set.Click(BtnClose, &BuyCapacityPopupViewModel::CloseCommand);
    }
};

DESCRIBE(BuyCapacityPopupView)
{
    Base<BaseViewController<BuyCapacityPopupViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/BuyCapacityPopupView"));
    // These are the same seven handles that Bind connects; keep the two lists in step.
    FIELDS(LabelMessage, LabelCurrentCapacity, LabelNextCapacity, LabelCost, BtnBuyCapacity, BtnClose,
           TextureFurnitureType);
}
