#include "engine/scene/SceneObject.h"
#include "features/contests/ContestRequirementPreviewPanelViewModel.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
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
        set.Call(this, [this](bool) { UpdateIcon(); }, &Cell::UpdateContent);
        LabelTaskDetail->SetText(ViewModel()->TaskDetail);
        ImageLine->SetActive(ViewModel()->ShowBaseLine);
    }

    void UpdateIcon()
    {
        const auto row = ViewModel();
        const bool isTexture = !row->TaskTextureName.Get().empty();
        TextureTaskIcon->GetObject()->SetActive(isTexture);
        ImageTaskIcon->GetObject()->SetActive(!row->TaskImageName.Get().empty());
        // Sprites take the colour of their tag, or the theme's: mute for the generic ones, rose for the others.
        ImageTaskIcon->SetColor(row->HaveColorTag   ? row->SpriteColor
                                : row->IsGreyIcon() ? Ui::Theme::ColorOf("mute")
                                                    : Ui::Theme::ColorOf("rose"));
        TextureTaskIcon->SetColor(isTexture && row->IsGreyIcon() ? Ui::Theme::ColorOf("mute") : Color{1, 1, 1, 1});
    }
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
