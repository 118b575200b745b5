#pragma once

#include "data/Rows.h"
#include "engine/render/Texture2D.h"
#include "features/contests/ContestElementViewModel.h"
#include "features/contests/ContestRequirementPreviewElementViewModel.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseNetworkViewModel.h"

class UserDataService;
namespace Korrin::Services {
class ContestService;
}

/// One line of a finished contest's top ten.
class ContestTopTenElementViewModel : public BaseViewModel {
public:
    Property<std::string> RankText{this, "RankText"};
    Property<std::string> ScoreText{this, "ScoreText"};
    Property<std::string> NameText{this, "NameText"};
    Property<bool> IsPlayer{this, "IsPlayer"};
    /// Of the social server; empty when the entry names nobody.
    std::string UserId;
    /// Opens the profile of the entry's player.
    Command ShowProfileCommand;
};

/// The contest screen, the fourth tab of the main menu. Its main menu lists the contests to enter, to vote on and
/// those that have finished; from there the player enters the selected contest (an outfit in dress-up, a boutique
/// by its snapshot here), votes on pairs of entries, or reads a result and collects its reward.
///
/// Every answer of the server that the screen waits for belongs to one visit: `OnEnter` and `OnLeave` start a new
/// one, and an answer of an earlier visit changes nothing on the screen. What an answer does for the player's
/// data (an entry's keys, a reward) is the service's and happens whatever the screen does.
class ContestViewModel : public BaseNetworkViewModel {
public:
    enum class ContestViewState { None, MainMenu, Vote, Result, Loading, SnapshotBoutique };
    using MainMenuTag = ContestElementViewModel::Tab;
    using Row = Ptr<ContestElementViewModel>;

    explicit ContestViewModel(Ptr<::UserDataService> userDataService = {},
                              Ptr<Korrin::Services::ContestService> contestService = {});

    void Init() {}
    void OnEnter(int contestId, bool isSnapshot);
    void OnLeave();

    ContestViewState State() const { return _state; }
    void ChangeState(ContestViewState state);
    void UpdateMainMenuTag(MainMenuTag tag);
    void SelectedContest(const Row& row);
    Row SelectedRow() const { return _selectedCev; }
    Ptr<DB::Contest> getSelectedContest() const;
    /// Which visit the screen is in; each enter and leave starts another.
    int Visit() const { return _visit; }

    // What the view shows of the state.
    Property<bool> IsLoading{this, "IsLoading"};
    Property<bool> IsMainMenu{this, "IsMainMenu"};
    Property<bool> IsVoteState{this, "IsVoteState"};
    Property<bool> IsResultState{this, "IsResultState"};
    Property<bool> IsSnapshotState{this, "IsSnapshotState"};

    // Main menu
    Property<int> MainTagIndex{this, "MainTagIndex"};
    ObservableList<Row> MainMenuContestList;
    Property<bool> IsListEmpty{this, "IsListEmpty"};
    Property<std::string> EmptyText{this, "EmptyText"};
    Property<bool> HasSelection{this, "HasSelection"};
    Property<std::string> ContestTitle{this, "ContestTitle"};
    Property<std::string> ContestDetail{this, "ContestDetail"};
    Property<std::string> ContestKind{this, "ContestKind"};
    Property<std::string> ContestTime{this, "ContestTime"};
    Property<std::string> MoodboardTextureName{this, "MoodboardTextureName"};
    /// The selected contest's requirements, each with the icon of what it asks for.
    ObservableList<Ptr<ContestRequirementPreviewElementViewModel>> Collection;
    Property<bool> HasRequirements{this, "HasRequirements"};
    Property<std::string> ImageKeywords{this, "ImageKeywords"};
    Property<std::string> RewardText{this, "RewardText"};
    Property<std::string> ActionText{this, "ActionText"};
    Property<bool> CanAct{this, "CanAct"};
    Property<bool> ShowKeyCost{this, "ShowKeyCost"};
    Property<int> ReqKey{this, "ReqKey"};
    Property<std::string> KeyRemain{this, "KeyRemain"};
    Property<std::string> CanEnterCountStr{this, "CanEnterCountStr"};
    Property<std::string> CollectCountStr{this, "CollectCountStr"};

    Command BackCommand{this, &ContestViewModel::Back};
    Command EnterCommand{this, [this] { UpdateMainMenuTag(MainMenuTag::Enter); }};
    Command VoteCommand{this, [this] { UpdateMainMenuTag(MainMenuTag::Vote); }};
    Command ResultCommand{this, [this] { UpdateMainMenuTag(MainMenuTag::Result); }};
    /// Enters, votes on or opens the result of the selected contest, by its tab.
    Command ActCommand{this, &ContestViewModel::Act};
    Command CancelLoadingCommand{this, &ContestViewModel::CancelLoading};
    /// The selected contest's tip picture.
    Command EnterShowWebSearch{this, &ContestViewModel::ShowTip};
    /// The voting contest's tip, counted down, the first time that the contest is voted on.
    Command ShowContestTipCommand{this, &ContestViewModel::ShowVoteTip};

    // Voting
    Property<std::string> VoteTitle{this, "VoteTitle"};
    Property<std::string> VoteDescription{this, "VoteDescription"};
    Property<bool> IsPortraitVote{this, "IsPortraitVote"};
    Property<Handle<Texture2D>> VoteTexture1{this, "VoteTexture1"};
    Property<Handle<Texture2D>> VoteTexture2{this, "VoteTexture2"};
    Property<bool> IsPairLoading{this, "IsPairLoading"};
    Property<bool> ShowScores{this, "ShowScores"};
    Property<std::string> Score1Text{this, "Score1Text"};
    Property<std::string> Score2Text{this, "Score2Text"};
    /// Which picture won the last vote: 1, 2, or 0 before one.
    Property<int> VotedSide{this, "VotedSide"};
    Property<float> VoteProgress{this, "VoteProgress"};
    Property<std::string> VoteProgressText{this, "VoteProgressText"};
    Property<bool> IsFinalRound{this, "IsFinalRound"};
    Command Vote1Command{this, [this] { DoVote(1); }};
    Command Vote2Command{this, [this] { DoVote(2); }};
    Command SkipCommand{this, &ContestViewModel::Skip};
    Command CloseVoteCommand{this, [this] { ChangeState(ContestViewState::MainMenu); }};
    /// The reward of a finished session of votes.
    Property<bool> ShowVoteReward{this, "ShowVoteReward"};
    Property<int> VoteRewardCoins{this, "VoteRewardCoins"};
    Property<int> VoteRewardKeys{this, "VoteRewardKeys"};
    Command VoteRewardOkCommand{this, &ContestViewModel::CloseVoteReward};
    /// The coins of the next session of votes on the contest: the level's base, halved for every earlier session.
    int GetVotingRewardCoins(const DB::Contest& contest) const;
    int VotedCount() const { return _votedCount; }
    /// Loads the next pair; the view runs it after showing the scores of a vote.
    void NextVote();

    // Result
    Property<std::string> ResultTitle{this, "ResultTitle"};
    Property<std::string> ResultRankText{this, "ResultRankText"};
    Property<std::string> ResultScoreText{this, "ResultScoreText"};
    Property<std::string> ResultRewardText{this, "ResultRewardText"};
    Property<bool> CanCollect{this, "CanCollect"};
    Property<bool> IsCollected{this, "IsCollected"};
    Property<Handle<Texture2D>> EntryTexture{this, "EntryTexture"};
    Property<Handle<Texture2D>> WinnerTexture{this, "WinnerTexture"};
    Property<bool> IsPortraitResult{this, "IsPortraitResult"};
    ObservableList<Ptr<ContestTopTenElementViewModel>> TopTenList;
    Command CollectCommand{this, &ContestViewModel::Collect};
    /// What the winning entry wears, to buy.
    Command ShowWinnerItemsCommand{this, &ContestViewModel::ShowWinnerItems};
    Property<bool> HasWinnerItems{this, "HasWinnerItems"};
    Command CloseResultCommand{this, [this] { ChangeState(ContestViewState::MainMenu); }};
    /// The award item's unlock popup that a collect opened is up.
    bool ShowingUnlockDressupItemPopup = false;

    // Boutique snapshot
    Property<Handle<Texture2D>> SnapshotTex{this, "SnapshotTex"};
    Property<std::string> SnapshotMessage{this, "SnapshotMessage"};
    Property<bool> IsSubmitting{this, "IsSubmitting"};
    Command SnapCommand{this, &ContestViewModel::Snap};
    Command SubmitCommand{this, &ContestViewModel::Submit};
    Command SnapCancelCommand{this, &ContestViewModel::SnapCancel};

    void Dispose() override;

private:
    Ptr<Korrin::Services::ContestService> Contests() const;
    Ptr<::UserDataService> Data() const;
    void Back();
    void CancelLoading();
    void ShowTip();
    void ShowVoteTip();
    void Act();
    void OnEnterMainMenu();
    /// The bar of the contest screen while it is open, the ordinary one once it has closed.
    void ShowStatusBar(bool open);
    void ShowSelection();
    void _getContestRequirements(int selectedContestId);
    /// Draws the icons of the requirements again.
    void RefreshStatusMessage();
    void UpdateKeys();
    int ParticipantReward(const DB::Contest& contest) const;
    void Tick();

    void OnEnterVote();
    void OnLeaveVote();
    void LoadPair();
    void DoVote(int side);
    void Skip();
    void ShowVoteProgress();
    void VotesUsedUp();
    void CountVote(bool contestIsFinish);
    void GetFinalVotingReward();
    void CloseVoteReward();
    int MaxVotedCount() const;

    void OnEnterResult();
    void OnLeaveResult();
    void ShowResult();
    void LoadResultPicture(const std::string& path, bool isWinner);
    void Collect();
    void ShowWinnerItems();
    /// Tells what the collected reward was, and unlocks the award item of a great result.
    void AnnounceReward(const Ptr<DB::Contest>& contest);

    void OnEnterSnapshotBoutique();
    void OnLeaveSnapshotBoutique();
    void Snap();
    void Submit();
    void SnapCancel();
    void DropSnapshot();

    static void Replace(Property<Handle<Texture2D>>& property, Handle<Texture2D> texture = {});
    /// "130 coins", "5 gems", "an item"; empty for no reward.
    static std::string RewardName(const std::string& type, int value);

    Ptr<::UserDataService> _userDataService;
    Ptr<Korrin::Services::ContestService> _contestService;
    ContestViewState _state = ContestViewState::None;
    MainMenuTag _mainTag = MainMenuTag::Enter;
    Row _selectedCev;
    /// The contest that voting, the result and the snapshot are about.
    Ptr<DB::Contest> _contest;
    int _visit = 0;
    int _shortCutContestId = 0;
    bool _directGoToSnapshot = false;
    bool _ticking = false;
    int _recordId1 = 0, _recordId2 = 0;
    bool _isFirstVote = true;
    bool _sessionTipShown = false;
    int _votedCount = 0;
    bool _needRefresh = false;
    bool _voteBusy = false;
    bool _isCapturing = false;
    /// The status bar's popup hook, held while the main menu of the screen has been entered in this visit.
    Subscription _openPopup;
};
