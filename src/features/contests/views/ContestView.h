#pragma once

#include "features/contests/ContestViewModel.h"
#include "ui/framework/views/BaseViewController.h"

namespace Ui {
class Button;
class Label;
class Picture;
class ProgressBar;
}
namespace ViewKit {
class UICollectionView;
}

/// The contest screen: the main menu with its tabs, the voting pair, a result and the boutique snapshot. Each area
/// binds its own widgets (ContestView.<area>.cpp).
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

    /// Shows a picture, or hides its widget without one.
    static void ShowPicture(const Handle<Ui::Picture>& picture, const Handle<Texture2D>& texture);

private:
    void Bind(BindingSet<Screen>& set) override;
    void BindMainMenu(BindingSet<Screen>& set);
    void BindVoting(BindingSet<Screen>& set);
    void BindResult(BindingSet<Screen>& set);
    void BindSnapshot(BindingSet<Screen>& set);

    void ShowTab(int index);
    /// A badge is the label's parent.
    static void ShowBadge(const Handle<Ui::Label>& label, const std::string& text);
    void ShowVoted(int side);
    void ShowSnapshot(const Handle<Texture2D>& texture);
};
