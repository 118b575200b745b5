/*
 * Fills a grid of contest requirements from a view model and draws each requirement in a cell of
 * its own. The panel binds its Collection to the grid, while a cell works from one element view
 * model. The cell copies its text and the line's visibility once while binding; its icon has both
 * a picture and a sprite bound, and UpdateContent makes the cell settle them again.
 */
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestRequirementPreviewPanelViewModel.h"
#include "features/contests/views/ContestRequirementIconView.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseCollectionViewController.h"

/// A requirement of a contest with the icon of what it asks for, as a picture or a sprite.
class ContestRequirementPreviewElementView : public BaseCollectionViewCell<ContestRequirementPreviewElementViewModel> {
public:
    using Cell = ContestRequirementPreviewElementViewModel;

    Handle<Ui::Label> LabelTaskDetail;
    Handle<SceneObject> ImageLine;
    Handle<Ui::Picture> TextureTaskIcon;
    Handle<Ui::Sprite> ImageTaskIcon;

private:
    void Bind(BindingSet<Cell>& set) override
    {
        set.Picture(TextureTaskIcon, &Cell::TaskTextureName);
        set.SpriteName(ImageTaskIcon, &Cell::TaskImageName);
        // The flag's value is ignored: UpdateContent serves only as the signal to settle the icon
        // again.
        set.Call(this, [this](bool) { UpdateIcon(); }, &Cell::UpdateContent);
        // Read straight from the model rather than bound, so TaskDetail and ShowBaseLine must be
        // set before Bind runs; a later change does not reach the cell by this path.
        LabelTaskDetail->SetText(ViewModel()->TaskDetail);
        ImageLine->SetActive(ViewModel()->ShowBaseLine);
    }

    // Both widgets go to the helper together, so the cell itself holds no rule for picture against
    // sprite.
    void UpdateIcon() { ShowRequirementIcon(*ViewModel(), TextureTaskIcon, ImageTaskIcon); }
};

DESCRIBE(ContestRequirementPreviewElementView)
{
    Base<BaseCollectionViewCell<ContestRequirementPreviewElementViewModel>>();
    FIELDS(LabelTaskDetail, ImageLine, TextureTaskIcon, ImageTaskIcon);
}

/// The requirements of the active contest.
class ContestRequirementPreviewPanelView : public BaseCollectionViewController<ContestRequirementPreviewPanelViewModel>,
                                           public IBnxModalVantorView {
public:
    using Panel = ContestRequirementPreviewPanelViewModel;

    Handle<Ui::Button> CloseButton;
    Handle<ViewKit::UICollectionView> RequirementGrid;

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Click(CloseButton, &Panel::CloseCommand);
        set.Items(RequirementGrid, &Panel::Collection);
    }
};

DESCRIBE(ContestRequirementPreviewPanelView)
{
    Base<BaseCollectionViewController<ContestRequirementPreviewPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ContestRequirementPreviewPanelView"));
    FIELDS(CloseButton, RequirementGrid);
}
