#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestViewModel.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ProgressBar.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseViewController.h"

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

/// A line of a finished contest's top ten.
class ContestTopTenElementView : public BaseCollectionViewCell<ContestTopTenElementViewModel> {
public:
    using Cell = ContestTopTenElementViewModel;

    Handle<Ui::Widget> Line;
    Handle<Ui::Label> RankLabel, NameLabel, ScoreLabel;

private:
    void Bind(BindingSet<Cell>& set) override
    {
        set.Text(RankLabel, &Cell::RankText);
        set.Text(NameLabel, &Cell::NameText);
        set.Text(ScoreLabel, &Cell::ScoreText);
        set.Call(this, [this](bool on) { Line->SetOn(on); }, &Cell::IsPlayer);
        set.Click(Line->GetObject(), &Cell::ShowProfileCommand);
    }
};

DESCRIBE(ContestTopTenElementView)
{
    Base<BaseCollectionViewCell<ContestTopTenElementViewModel>>();
    FIELDS(Line, RankLabel, NameLabel, ScoreLabel);
}

/// The contest screen: the main menu with its tabs, the voting pair, a result and the boutique snapshot.
class ContestView : public BaseViewController<ContestViewModel> {
public:
    using Screen = ContestViewModel;

    // States
    Handle<SceneObject> LoadingPanel, MainMenuPanel, VotePanel, ResultPanel, SnapshotPanel;
    Handle<Ui::Button> CancelLoadingButton;

    // Main menu
    Handle<Ui::Button> EnterTab, VoteTab, ResultTab, BackButton, ActButton;
    Handle<Ui::Label> EnterBadgeLabel, ResultBadgeLabel, KeyRemainLabel, EmptyLabel;
    Handle<ViewKit::UICollectionView> ContestList;
    Handle<SceneObject> EmptyPanel, DetailPanel, KeyCost, RequirementsBox, RewardBox;
    Handle<Ui::Picture> MoodboardTexture;
    Handle<Ui::Label> ContestTitleLabel, ContestKindLabel, ContestTimeLabel, ContestDetailLabel, RewardLabel, ActLabel,
        ReqKeyLabel;
    Handle<ViewKit::UICollectionView> RequirementList;
    Handle<Ui::Button> TipButton;

    // Voting
    Handle<Ui::Button> Vote1Button, Vote2Button, SkipButton, CloseVoteButton;
    Handle<Ui::Picture> VotePicture1, VotePicture2;
    Handle<Ui::Label> VoteTitleLabel, VoteDescriptionLabel, Score1Label, Score2Label, VoteProgressLabel;
    Handle<Ui::ProgressBar> VoteProgressBar;
    Handle<SceneObject> Score1Box, Score2Box, Won1, Won2, PairSpinner, FinalRoundTag, VoteRewardPanel, VoteRewardKeyBox;
    Handle<Ui::Label> VoteRewardCoinsLabel, VoteRewardKeysLabel;
    Handle<Ui::Button> VoteRewardOkButton;

    // Result
    Handle<Ui::Button> CollectButton, CloseResultButton, WinnerItemsButton;
    Handle<Ui::Picture> EntryPicture, WinnerPicture;
    Handle<Ui::Label> ResultTitleLabel, ResultRankLabel, ResultScoreLabel, ResultRewardLabel;
    Handle<ViewKit::UICollectionView> TopTenList;
    Handle<SceneObject> CollectedTag, ResultSpinner;

    // Snapshot
    Handle<Ui::Button> SnapButton, RetakeButton, SubmitButton, SnapBackButton;
    Handle<Ui::Picture> SnapshotPicture;
    Handle<Ui::Label> SnapshotMessageLabel, SnapshotKeyLabel;
    Handle<SceneObject> SnapshotPreview;

private:
    void Bind(BindingSet<Screen>& set) override
    {
        set.Active(LoadingPanel, &Screen::IsLoading);
        set.Active(MainMenuPanel, &Screen::IsMainMenu);
        set.Active(VotePanel, &Screen::IsVoteState);
        set.Active(ResultPanel, &Screen::IsResultState);
        set.Active(SnapshotPanel, &Screen::IsSnapshotState);
        set.Click(CancelLoadingButton, &Screen::CancelLoadingCommand);

        set.Click(EnterTab, &Screen::EnterCommand);
        set.Click(VoteTab, &Screen::VoteCommand);
        set.Click(ResultTab, &Screen::ResultCommand);
        set.Click(BackButton, &Screen::BackCommand);
        set.Call(this, &ContestView::ShowTab, &Screen::MainTagIndex);
        set.Call(
            this, [this](const std::string& text) { ShowBadge(EnterBadgeLabel, text); }, &Screen::CanEnterCountStr);
        set.Call(
            this, [this](const std::string& text) { ShowBadge(ResultBadgeLabel, text); }, &Screen::CollectCountStr);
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

        set.Text(VoteTitleLabel, &Screen::VoteTitle);
        set.Text(VoteDescriptionLabel, &Screen::VoteDescription);
        set.Click(Vote1Button, &Screen::Vote1Command);
        set.Click(Vote2Button, &Screen::Vote2Command);
        set.Click(SkipButton, &Screen::SkipCommand);
        set.Click(CloseVoteButton, &Screen::CloseVoteCommand);
        set.Call(
            this, [this](Handle<Texture2D> texture) { ShowPicture(VotePicture1, texture); }, &Screen::VoteTexture1);
        set.Call(
            this, [this](Handle<Texture2D> texture) { ShowPicture(VotePicture2, texture); }, &Screen::VoteTexture2);
        set.Active(PairSpinner, &Screen::IsPairLoading);
        set.Active(Score1Box, &Screen::ShowScores);
        set.Active(Score2Box, &Screen::ShowScores);
        set.Text(Score1Label, &Screen::Score1Text);
        set.Text(Score2Label, &Screen::Score2Text);
        set.Call(this, &ContestView::ShowVoted, &Screen::VotedSide);
        set.Amount(VoteProgressBar, &Screen::VoteProgress).OneWay();
        set.Text(VoteProgressLabel, &Screen::VoteProgressText);
        set.Active(FinalRoundTag, &Screen::IsFinalRound);
        set.Active(VoteRewardPanel, &Screen::ShowVoteReward);
        set.Format(VoteRewardCoinsLabel, "{0}", &Screen::VoteRewardCoins);
        set.Format(VoteRewardKeysLabel, "{0}", &Screen::VoteRewardKeys);
        set.Call(this, [this](int keys) { VoteRewardKeyBox->SetActive(keys > 0); }, &Screen::VoteRewardKeys);
        set.Click(VoteRewardOkButton, &Screen::VoteRewardOkCommand);

        set.Text(ResultTitleLabel, &Screen::ResultTitle);
        set.Text(ResultRankLabel, &Screen::ResultRankText);
        set.Text(ResultScoreLabel, &Screen::ResultScoreText);
        set.Text(ResultRewardLabel, &Screen::ResultRewardText);
        set.Click(CollectButton, &Screen::CollectCommand);
        set.Active(CollectButton, &Screen::CanCollect);
        set.Active(CollectedTag, &Screen::IsCollected);
        set.Click(CloseResultButton, &Screen::CloseResultCommand);
        set.Click(WinnerItemsButton, &Screen::ShowWinnerItemsCommand);
        set.Active(WinnerItemsButton, &Screen::HasWinnerItems);
        set.Items(TopTenList, &Screen::TopTenList);
        set.Active(ResultSpinner, &Screen::IsPairLoading);
        set.Call(
            this, [this](Handle<Texture2D> texture) { ShowPicture(EntryPicture, texture); }, &Screen::EntryTexture);
        set.Call(
            this, [this](Handle<Texture2D> texture) { ShowPicture(WinnerPicture, texture); }, &Screen::WinnerTexture);

        set.Click(SnapButton, &Screen::SnapCommand);
        set.Click(RetakeButton, &Screen::SnapCancelCommand);
        set.Click(SubmitButton, &Screen::SubmitCommand);
        set.Click(SnapBackButton, &Screen::BackCommand);
        set.Text(SnapshotMessageLabel, &Screen::SnapshotMessage);
        set.Format(SnapshotKeyLabel, "{0}", &Screen::ReqKey);
        set.Call(this, &ContestView::ShowSnapshot, &Screen::SnapshotTex);
    }

    void ShowTab(int index)
    {
        EnterTab->GetComponent<Ui::Widget>()->SetOn(index == 0);
        VoteTab->GetComponent<Ui::Widget>()->SetOn(index == 1);
        ResultTab->GetComponent<Ui::Widget>()->SetOn(index == 2);
    }

    /// A badge is the label's parent.
    static void ShowBadge(const Handle<Ui::Label>& label, const std::string& text)
    {
        label->SetText(text);
        label->GetTransform()->Parent()->GetObject()->SetActive(!text.empty());
    }

    static void ShowPicture(const Handle<Ui::Picture>& picture, const Handle<Texture2D>& texture)
    {
        picture->SetMainTexture(texture);
        picture->GetObject()->SetActive(static_cast<bool>(texture));
    }

    void ShowVoted(int side)
    {
        Won1->SetActive(side == 1);
        Won2->SetActive(side == 2);
        if (side == 0)
            return;
        // The scores stay a moment before the next pair comes.
        const auto screen = ViewModel();
        const int visit = screen->Visit();
        CallLater(1.8f, Weak(this, [this, visit] {
                      const auto model = ViewModel();
                      if (model && model->Visit() == visit && model->VotedSide != 0)
                          model->NextVote();
                  }));
    }

    void ShowSnapshot(const Handle<Texture2D>& texture)
    {
        const bool taken = static_cast<bool>(texture);
        SnapshotPicture->SetMainTexture(texture);
        SnapshotPreview->SetActive(taken);
        SnapButton->GetObject()->SetActive(!taken);
        RetakeButton->GetObject()->SetActive(taken);
        SubmitButton->GetObject()->SetActive(taken);
    }
};

DESCRIBE(ContestView)
{
    Base<BaseViewController<ContestViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ContestView"));
    FIELDS(LoadingPanel, MainMenuPanel, VotePanel, ResultPanel, SnapshotPanel, CancelLoadingButton, EnterTab, VoteTab,
           ResultTab, BackButton, ActButton, EnterBadgeLabel, ResultBadgeLabel, KeyRemainLabel, EmptyLabel, ContestList,
           EmptyPanel, DetailPanel, KeyCost, RequirementsBox, RewardBox, MoodboardTexture, ContestTitleLabel,
           ContestKindLabel, ContestTimeLabel, ContestDetailLabel, RequirementList, TipButton, RewardLabel, ActLabel,
           ReqKeyLabel, Vote1Button, Vote2Button, SkipButton, CloseVoteButton, VotePicture1, VotePicture2,
           VoteTitleLabel, VoteDescriptionLabel, Score1Label, Score2Label, VoteProgressLabel, VoteProgressBar,
           Score1Box, Score2Box, Won1, Won2, PairSpinner, FinalRoundTag, VoteRewardPanel, VoteRewardKeyBox,
           VoteRewardCoinsLabel, VoteRewardKeysLabel, VoteRewardOkButton, CollectButton, CloseResultButton,
           WinnerItemsButton, EntryPicture, WinnerPicture, ResultTitleLabel, ResultRankLabel, ResultScoreLabel,
           ResultRewardLabel, TopTenList, CollectedTag, ResultSpinner, SnapButton, RetakeButton, SubmitButton,
           SnapBackButton, SnapshotPicture, SnapshotMessageLabel, SnapshotKeyLabel, SnapshotPreview);
}
