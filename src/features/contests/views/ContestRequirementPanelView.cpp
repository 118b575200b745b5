/*
 * Binds the requirement window and the rows of its grid to their view models. The window hands its
 * collection to the grid and sends taps back as commands. A row writes its task text and base line
 * once while binding, but redraws its progress, done mark and icon whenever its view model signals
 * new content. The icon's visibility and colour are left to ShowRequirementIcon.
 */
#include "data/contests/Contest.h"
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestRequirementPanelViewModel.h"
#include "features/contests/views/ContestRequirementIconView.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseCollectionViewController.h"

/// A requirement with its icon, progress and the way to meet it.
class ContestRequirementElementView : public BaseCollectionViewCell<ContestRequirementElementViewModel> {
public:
    using Cell = ContestRequirementElementViewModel;

    Handle<Ui::Label> LabelTaskDetail, LabelFulFill, LabelBoutique;
    Handle<Ui::Button> BtnGo, BtnInfo;
    Handle<SceneObject> ImageLine, ImageDone, LabelBoutiqueTag;
    Handle<Ui::Sprite> ImageTaskIcon;
    Handle<Ui::Picture> TextureTaskIcon;

private:
    void Bind(BindingSet<Cell>& set) override
    {
        set.Click(BtnGo, &Cell::SelectTaskCommand);
        set.Click(BtnInfo, &Cell::SelectInfoCommand);
        set.Active(BtnInfo, &Cell::HaveInfo);
        // These two bindings supply only the texture and the sprite name; which widget shows, and
        // in what colour, is settled in Redraw.
        set.Picture(TextureTaskIcon, &Cell::TaskTextureName);
        set.SpriteName(ImageTaskIcon, &Cell::TaskImageName);
        set.Text(LabelBoutique, &Cell::TargetBoutiqueName);
        set.Active(LabelBoutiqueTag, &Cell::TargetBoutiqueName, [](const std::string& name) { return !name.empty(); });
        // The flag's value is ignored: it serves as a signal, and Redraw reads the current state
        // from the view model.
        set.Call(this, [this](bool) { Redraw(); }, &Cell::UpdateContent);
        LabelTaskDetail->SetText(ViewModel()->TaskDetail);
        ImageLine->SetActive(ViewModel()->ShowBaseLine);
    }

    void Redraw()
    {
        const auto row = ViewModel();
        // The go button and the done mark are opposites, so exactly one of them is switched on by
        // a redraw.
        BtnGo->GetObject()->SetActive(row->ShowGoBtn);
        ImageDone->SetActive(!row->ShowGoBtn);
        LabelFulFill->SetText(row->TaskFulFill);
        ShowRequirementIcon(*row, TextureTaskIcon, ImageTaskIcon);
    }
};

DESCRIBE(ContestRequirementElementView)
{
    Base<BaseCollectionViewCell<ContestRequirementElementViewModel>>();
    FIELDS(LabelTaskDetail, LabelFulFill, LabelBoutique, BtnGo, BtnInfo, ImageLine, ImageDone, LabelBoutiqueTag,
           ImageTaskIcon, TextureTaskIcon);
}

/// The active contest's requirements with their progress, and from the boutique the way to send the entry.
class ContestRequirementPanelView : public BaseCollectionViewController<ContestRequirementPanelViewModel>,
                                    public IBnxModalVantorView {
public:
    using Panel = ContestRequirementPanelViewModel;

    Handle<Ui::Picture> ContestMiniIconTexture;
    Handle<Ui::Label> TitleLabel, Descriptionlabel, RemainTimeLabel, KeyLabel;
    Handle<ViewKit::UICollectionView> RequirementGrid;
    Handle<Ui::Button> EnterContestButton, CloseButton, ContestTitleButton, BtnWebSearch;
    Handle<SceneObject> ImageTitleInfo;

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Click(BtnWebSearch, &Panel::ShowWebSearch);
        set.Picture(ContestMiniIconTexture, &Panel::Texture);
        set.Text(TitleLabel, &Panel::Title);
        set.Text(RemainTimeLabel, &Panel::RemainTime);
        set.Format(KeyLabel, "{0}", &Panel::ReqKeys);
        set.Text(Descriptionlabel, &Panel::Description);
        set.Click(EnterContestButton, &Panel::SubmitCommand);
        // The button disappears while CanSubmit is false instead of staying visible without
        // effect.
        set.Active(EnterContestButton, &Panel::CanSubmit);
        set.Click(CloseButton, &Panel::CloseCommand);
        set.Items(RequirementGrid, &Panel::Collection);
        // The position is read once, while binding. Outside the boutique the title gets no click
        // command and its info mark is hidden, so the mark appears only where the title can be
        // tapped.
        const bool fromBoutique = ViewModel()->PositionType == ContestIndicatorViewModel::Position::Boutique;
        // From the boutique the title also leads to the contest screen.
        if (fromBoutique)
            set.Click(ContestTitleButton, &Panel::GoToContestCommand);
        ImageTitleInfo->SetActive(fromBoutique);
        // The panel may have no contest; the label then takes "ink", as it does for any type other
        // than "sn_daily", which gets "lilac".
        const auto contest = ViewModel()->Contest;
        RemainTimeLabel->SetColor(Ui::Theme::ColorOf(contest && contest->ContestType == "sn_daily" ? "lilac" : "ink"));
    }
};

DESCRIBE(ContestRequirementPanelView)
{
    Base<BaseCollectionViewController<ContestRequirementPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ContestRequirementPanelView"));
    FIELDS(ContestMiniIconTexture, TitleLabel, Descriptionlabel, RemainTimeLabel, KeyLabel, RequirementGrid,
           EnterContestButton, CloseButton, ContestTitleButton, BtnWebSearch, ImageTitleInfo);
}
