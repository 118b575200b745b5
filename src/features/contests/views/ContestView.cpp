#include "features/contests/views/ContestView.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ProgressBar.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"

/// A contest in a list: its icon, kind, title, time and what the player may do.
class ContestElementView : public BaseCollectionViewCell<ContestElementViewModel> {
public:
    using Cell = ContestElementViewModel;

    Handle<Ui::Button> SelectButton;
    Handle<Ui::Picture> IconTexture;
    Handle<Ui::Label> TitleLabel, KindLabel, TimeLabel, StatusLabel;
    Handle<SceneObject> RewardDot;

private:
    void Bind(BindingSet<Cell>& set) override
    {
        set.Click(SelectButton, &Cell::SelectCommand);
        set.Picture(IconTexture, &Cell::IconPath);
        set.Text(TitleLabel, &Cell::Title);
        set.Text(KindLabel, &Cell::TypeText);
        set.Text(TimeLabel, &Cell::TimeText);
        set.Text(StatusLabel, &Cell::StatusText);
        set.Active(RewardDot, &Cell::HasReward);
        set.Call(this, [this](bool on) { SelectButton->GetComponent<Ui::Widget>()->SetOn(on); }, &Cell::IsSelected);
    }
};

DESCRIBE(ContestElementView)
{
    Base<BaseCollectionViewCell<ContestElementViewModel>>();
    FIELDS(SelectButton, IconTexture, TitleLabel, KindLabel, TimeLabel, StatusLabel, RewardDot);
}

void ContestView::Bind(BindingSet<Screen>& set)
{
    set.Active(LoadingPanel, &Screen::IsLoading);
    set.Active(MainMenuPanel, &Screen::IsMainMenu);
    set.Active(VotePanel, &Screen::IsVoteState);
    set.Active(ResultPanel, &Screen::IsResultState);
    set.Active(SnapshotPanel, &Screen::IsSnapshotState);
    set.Click(CancelLoadingButton, &Screen::CancelLoadingCommand);
    BindMainMenu(set);
    BindVoting(set);
    BindResult(set);
    BindSnapshot(set);
}

void ContestView::BindMainMenu(BindingSet<Screen>& set)
{
    set.Click(EnterTab, &Screen::EnterCommand);
    set.Click(VoteTab, &Screen::VoteCommand);
    set.Click(ResultTab, &Screen::ResultCommand);
    set.Click(BackButton, &Screen::BackCommand);
    set.Call(this, &ContestView::ShowTab, &Screen::MainTagIndex);
    set.Call(this, [this](const std::string& text) { ShowBadge(EnterBadgeLabel, text); }, &Screen::CanEnterCountStr);
    set.Call(this, [this](const std::string& text) { ShowBadge(ResultBadgeLabel, text); }, &Screen::ResultCountStr);
    set.Text(KeyRemainLabel, &Screen::KeyRemain);
    set.Items(ContestList, &Screen::MainMenuContestList);
    set.Active(EmptyPanel, &Screen::IsListEmpty);
    set.Text(EmptyLabel, &Screen::EmptyText);
    set.Active(DetailPanel, &Screen::HasSelection);
    set.Picture(MoodboardTexture, &Screen::MoodboardTextureName);
    set.Text(ContestTitleLabel, &Screen::ContestTitle);
    set.Text(ContestKindLabel, &Screen::ContestKind);
    set.Text(ContestTimeLabel, &Screen::ContestTime);
    set.Text(ContestDetailLabel, &Screen::ContestDetail);
    set.Items(RequirementList, &Screen::Collection);
    set.Click(TipButton, &Screen::EnterShowWebSearch);
    set.Active(RequirementsBox, &Screen::HasRequirements);
    set.Text(RewardLabel, &Screen::RewardText);
    set.Call(this, [this](const std::string& text) { RewardBox->SetActive(!text.empty()); }, &Screen::RewardText);
    set.Text(ActLabel, &Screen::ActionText);
    set.Click(ActButton, &Screen::ActCommand);
    set.Interactable(ActButton, &Screen::CanAct);
    set.Active(KeyCost, &Screen::ShowKeyCost);
    set.Format(ReqKeyLabel, "{0}", &Screen::ReqKey);
}

void ContestView::ShowTab(int index)
{
    EnterTab->GetComponent<Ui::Widget>()->SetOn(index == 0);
    VoteTab->GetComponent<Ui::Widget>()->SetOn(index == 1);
    ResultTab->GetComponent<Ui::Widget>()->SetOn(index == 2);
}

void ContestView::ShowBadge(const Handle<Ui::Label>& label, const std::string& text)
{
    label->SetText(text);
    label->GetTransform()->Parent()->GetObject()->SetActive(!text.empty());
}

void ContestView::ShowPicture(const Handle<Ui::Picture>& picture, const Handle<Texture2D>& texture)
{
    picture->SetMainTexture(texture);
    picture->GetObject()->SetActive(static_cast<bool>(texture));
}

void ContestView::BindSnapshot(BindingSet<Screen>& set)
{
    set.Click(SnapButton, &Screen::SnapCommand);
    set.Click(RetakeButton, &Screen::SnapCancelCommand);
    set.Click(SubmitButton, &Screen::SubmitCommand);
    set.Click(SnapBackButton, &Screen::BackCommand);
    set.Text(SnapshotMessageLabel, &Screen::SnapshotMessage);
    set.Format(SnapshotKeyLabel, "{0}", &Screen::ReqKey);
    set.Call(this, &ContestView::ShowSnapshot, &Screen::SnapshotTex);
}

void ContestView::ShowSnapshot(const Handle<Texture2D>& texture)
{
    const bool taken = static_cast<bool>(texture);
    SnapshotPicture->SetMainTexture(texture);
    SnapshotPreview->SetActive(taken);
    SnapButton->GetObject()->SetActive(!taken);
    RetakeButton->GetObject()->SetActive(taken);
    SubmitButton->GetObject()->SetActive(taken);
}

DESCRIBE(ContestView)
{
    Base<BaseViewController<ContestViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ContestView"));
    FIELDS(LoadingPanel, MainMenuPanel, VotePanel, ResultPanel, SnapshotPanel, CancelLoadingButton);
    FIELDS(EnterTab, VoteTab, ResultTab, BackButton, ActButton, EnterBadgeLabel, ResultBadgeLabel, KeyRemainLabel,
           EmptyLabel, ContestList, EmptyPanel, DetailPanel, KeyCost, RequirementsBox, RewardBox, MoodboardTexture,
           ContestTitleLabel, ContestKindLabel, ContestTimeLabel, ContestDetailLabel, RequirementList, TipButton,
           RewardLabel, ActLabel, ReqKeyLabel);
    FIELDS(TextureVot1, TextureVot2, TextureBoutiqueVot1, TextureBoutiqueVot2, Vot1Loading, Vot2Loading,
           PortraitVotePair, BoutiqueVotePair, PortraitScorePlace1, PortraitScorePlace2, BoutiqueScorePlace1,
           BoutiqueScorePlace2, BtnVote1, BtnVote2, BtnBoutiqueVote1, BtnBoutiqueVote2, BtnSkipVote, BtnVotingBack,
           ImageVoteProcessBar, ImageVoteProcessBarBg, LabelVote1Result, LabelVote2Result, LabelVotingTitle,
           LabelVoteProgress, ImageVote1ScoreBg, ImageVote2ScoreBg, ImageVotingBg, ImageFinalRound, LabelEarlyVoting,
           VoteRewardContainer, VoteRewardKeyGroup, LabelVoteRewardCoin, LabelVoteRewardKey, BtnVoteRewardOk,
           BtnVotingWebSearch, BtnVoteRewardWebSearch, VoteThemeReminderContainer, ImageFinalRoundReminder,
           TextureVoteThemeMoodboard, LabelVoteTheme, LabelVoteReminderTitle);
    FIELDS(BtnAll, BtnJoined, BtnResultBack, ImageAllCover, ImageJoinedCover, ImageCollect, ResultLoading, ResultEmpty,
           LabelCollect, ResultContestList, FashionResultContainer, BoutiqueResultContainer, TopTenContainer,
           LabelFashionScore, LabelFashionRewardEntry, LabelFashionRewardGood, LabelFashionTop, TextureFashion,
           TextureFashionRewardGreat, ImageFashionRewardEntryCurrent, ImageFashionRewardGoodCurrent,
           ImageHiddenFashionRewardGreatTexture, BtnFashionCollect, BtnFashionWinner, BtnFashionPreview,
           BtnFashionSaveToDevice, LabelBoutiqueScore, LabelBoutiqueRewardEntry, LabelBoutiqueRewardGood,
           LabelBoutiqueTop, TextureBoutique, TextureBoutiqueRewardGreat, ImageBoutiqueRewardEntryCurrent,
           ImageBoutiqueRewardGoodCurrent, ImageHiddenBoutiqueRewardGreatTexture, BtnBoutiqueCollect, BtnBoutiqueWinner,
           BtnBoutiquePreview, BtnBoutiqueSaveToDevice, TextureTopTen, TopTenFashionTextureArea,
           TopTenBoutiqueTextureArea, BottomLeftTable, BtnBuyWinnerItemGrid, BtnTopTenLeft, BtnTopTenRight,
           BtnTopTenPreview, BtnTopTenYourEntry, BtnTopTenShowMeta, BtnTopTenSaveToDevice, BtnBuyWinnerItems,
           BtnBuyWinnerItemsFashionChallenge, BtnSendEmail, LabelTopTenRanking, LabelTopTenScore, UserName, LabelMeta,
           PreviewPanel, TextureResultPreview, ImagePreviewBg, BtnSwitchOffPreview);
    FIELDS(SnapButton, RetakeButton, SubmitButton, SnapBackButton, SnapshotPicture, SnapshotMessageLabel,
           SnapshotKeyLabel, SnapshotPreview);
}
