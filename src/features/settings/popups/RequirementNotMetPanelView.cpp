/*
 * Lays out the panel as a message, an OK button and a list with one cell for each product. The
 * panel binds its collection to UnlockList, and a cell draws one row of it with a name, a picture
 * and a placeholder sprite. Both classes are described at the end, but only the panel carries a
 * view path.
 */
#include "features/settings/popups/RequirementNotMetPanelViewModel.h"
#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseCollectionViewController.h"

class RequirementNotMetElementView : public BaseCollectionViewCell<RequirementNotMetElementViewModel> {
public:
    Handle<Ui::Label> AssetLabel;
    Handle<Ui::Picture> ItemTexture;
    Handle<Ui::Sprite> HiddenSprite;

private:
    void Bind(BindingSet<RequirementNotMetElementViewModel>& set) override
    {
        set.Text(AssetLabel, &RequirementNotMetElementViewModel::ProductName);
        set.Picture(ItemTexture, &RequirementNotMetElementViewModel::Thumbnail);
        // Thumbnail has three cases here. Absent gives true, so the placeholder shows; an empty
        // text is present, so the placeholder is hidden although there is no picture; a filled one
        // hides the placeholder behind a real picture.
        set.Active(HiddenSprite, &RequirementNotMetElementViewModel::Thumbnail).WithConversion(Converters::IsNull);
    }
};

class RequirementNotMetPanelView : public BaseCollectionViewController<RequirementNotMetPanelViewModel>,
                                   public IBnxModalVantorView {
public:
    Handle<Ui::Button> OKButton;
    Handle<Ui::Label> RequirementNotMetMessageLabel;

private:
    void Bind(BindingSet<RequirementNotMetPanelViewModel>& set) override
    {
        set.Click(OKButton, &RequirementNotMetPanelViewModel::SelectOkCommand);
        set.Text(RequirementNotMetMessageLabel, &RequirementNotMetPanelViewModel::RequirementNotMetMessage);
        // CollectionView comes from the base view, which is why neither this class nor its FIELDS
        // list names it.
        set.Items(CollectionView, &RequirementNotMetPanelViewModel::UnlockList);
    }
};

DESCRIBE(RequirementNotMetElementView)
{
    Base<BaseCollectionViewCell<RequirementNotMetElementViewModel>>();
    FIELDS(AssetLabel, ItemTexture, HiddenSprite);
}

DESCRIBE(RequirementNotMetPanelView)
{
    Base<BaseCollectionViewController<RequirementNotMetPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/RequirementNotMetPanelView"));
    FIELDS(OKButton, RequirementNotMetMessageLabel);
}
