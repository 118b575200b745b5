#pragma once

#include <functional>

#include "data/Rows.h"
#include "engine/render/Texture2D.h"
#include "features/contests/ContestElementViewModel.h"
#include "features/contests/ContestRequirementPreviewElementViewModel.h"
#include "features/settings/StyleGroupElementViewModel.h"
#include "runtime/Bytes.h"
#include "runtime/ObservableList.h"
#include "runtime/formats/Json.h"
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
    enum class MainMenuTag { Enter, Vote, Result };
    /// What the player may do with the selected contest.
    enum class ContestStateIndex { None, Locked, CommingSoon, CanFirstTimeEnter, IsVoting, Finished, AlreadySubmit };
    enum class LoadingType { InitUpdate };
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

    /// Raised at the end of every change of state.
    Property<bool> StateChange{this, "StateChange"};
    // What the view shows of the state.
    Property<bool> IsLoading{this, "IsLoading"};
    Property<bool> IsMainMenu{this, "IsMainMenu"};
    Property<bool> IsVoteState{this, "IsVoteState"};
    Property<bool> IsResultState{this, "IsResultState"};
    Property<bool> IsSnapshotState{this, "IsSnapshotState"};

    // Main menu
    Property<int> MainTagIndex{this, "MainTagIndex"};
    ObservableList<Row> MainMenuContestList;
    /// Raised, unchanged, at the end of every rebuild of the list.
    Property<bool> TriggerContentChanged{this, "TriggerContentChanged"};
    /// The position in the list that the view scrolls to.
    Property<int> GotoIndex{this, "GotoIndex", -1};
    Property<bool> IsListEmpty{this, "IsListEmpty"};
    Property<std::string> EmptyText{this, "EmptyText"};
    Property<bool> HasSelection{this, "HasSelection"};
    /// Raised at the end of every selection.
    Property<bool> ContestSelected{this, "ContestSelected"};
    Property<std::string> ContestTitle{this, "ContestTitle"};
    Property<std::string> ContestDetail{this, "ContestDetail"};
    Property<std::string> ContestKind{this, "ContestKind"};
    Property<std::string> ContestTime{this, "ContestTime"};
    DistinctProperty<std::string> MoodboardTextureName{this, "MoodboardTextureName"};
    /// The selected contest's requirements, each with the icon of what it asks for.
    ObservableList<Ptr<ContestRequirementPreviewElementViewModel>> Collection;
    Property<bool> HasRequirements{this, "HasRequirements"};
    Property<std::string> ImageKeywords{this, "ImageKeywords"};
    /// The selected contest's award: the picture behind it, and the item's thumbnail, empty while it is not on the
    /// device.
    DistinctProperty<std::string> RewardBgTextureName{this, "RewardBgTextureName"};
    DistinctProperty<std::string> MainMenuRewardGreatTextureName{this, "MainMenuRewardGreatTextureName"};
    Property<std::string> ActionText{this, "ActionText"};
    Property<bool> CanAct{this, "CanAct"};
    Property<int> ReqKey{this, "ReqKey"};
    Property<std::string> CanEnterCountStr{this, "CanEnterCountStr"};
    /// Raised every second while the player's entry of the selected contest waits for voting.
    Property<bool> UpdateEnterButtonTimerText{this, "UpdateEnterButtonTimerText"};
    /// The selected row's state, for what the detail offers.
    ContestStateIndex ContestState() const;
    bool CanEnterContest() const;
    int SelectedContestUnlockLevel() const;
    /// The selected row's remaining time: "1h2m5s" under a day, else "1d1h0m"; "N/A" without a row.
    std::string GetCurrentContestRemainingTime() const;
    static std::string RemainingTimeText(int seconds);
    /// The position of the contest's row in the list, 0 when it has none.
    int GetIndex(int contestId) const;

    /// The selected contest's requirements in a panel of their own.
    Property<bool> showRequirementPreviewPan{this, "showRequirementPreviewPan"};
    Command ShowRequirementPreviewPanel{this, &ContestViewModel::ToggleRequirementPreview};

    /// The links to groups of players.
    ObservableList<Ptr<GlobalGroupElementViewModel>> GlobalGroupList;
    Property<bool> ShowGlobalPanel{this, "ShowGlobalPanel"};
    Command ShowGlobalGroupsCommand{this, [this] { ShowGlobalPanel = true; }};
    Command CloseGlobalGroupsCommand{this, [this] { ShowGlobalPanel = false; }};

    /// The picture of the player's own entry in the selected contest, wide for a boutique, tall for an outfit.
    Property<bool> ShowLandScapeEntryView{this, "ShowLandScapeEntryView"};
    Property<bool> ShowPortraitEntryView{this, "ShowPortraitEntryView"};
    DistinctProperty<Handle<Texture2D>> ViewEntryTexture{this, "ViewEntryTexture"};
    DistinctProperty<std::string> ViewEntryContestTitle{this, "ViewEntryContestTitle"};
    Command ShowViewEntryCommand{this, &ContestViewModel::ShowViewEntry};
    Command CloseLandScapeEntryViewCommand{this, [this] { CloseViewEntry(ShowLandScapeEntryView); }};
    Command ClosePortraitEntryViewCommand{this, [this] { CloseViewEntry(ShowPortraitEntryView); }};

    Command BackCommand{this, &ContestViewModel::Back};
    /// The back key, as the screen on show answers it: it presses the close or back button shown on top. Set by the
    /// screen while it lives; tells whether a button took the key.
    std::function<bool()> PressBackKey;
    Command EnterCommand{this, [this] { UpdateMainMenuTag(MainMenuTag::Enter); }};
    Command VoteCommand{this, [this] { UpdateMainMenuTag(MainMenuTag::Vote); }};
    /// Enters, votes on or opens the result of the selected contest, by its tab.
    Command ActCommand{this, &ContestViewModel::Act};
    Command CancelLoadingCommand{this, &ContestViewModel::CancelLoading};
    /// The selected contest's tip picture.
    Command EnterShowWebSearch{this, &ContestViewModel::ShowTip};
    /// The voting contest's tip, counted down, the first time that the contest is voted on.
    Command ShowContestTipCommand{this, &ContestViewModel::ShowVoteTip};

    // Entering and keys
    Property<std::string> KeyRemain{this, "KeyRemain", "4/10"};
    Property<std::string> NotEnoughKeysMessage{this, "NotEnoughKeysMessage", "You need 4 more keys to enter"};
    /// The gems that buy the missing keys.
    Property<std::string> GemNeedForKeysMessage{this, "GemNeedForKeysMessage"};
    Property<bool> ShowNotEnoughKeysAlert{this, "ShowNotEnoughKeysAlert"};
    /// The alert offers voting for keys only while a contest takes votes: the vote tab would be empty.
    Property<bool> CanVoteForKeys{this, "CanVoteForKeys"};
    /// Dresses for an outfit contest, decorates for a boutique one, once the player has the keys.
    Command EnterContestCommand{this, &ContestViewModel::EnterContest};
    Command UpdateKeyCommand{this, &ContestViewModel::UpdateKeys};
    /// The key counter: the developer earns a key, the player opens the store for keys.
    Command BtnKeyCommand{this, [this] { (IsCheating() ? AddKeyCommand : ShowIapKeysPanelCommand).Execute(); }};
    Command AddKeyCommand{this, &ContestViewModel::AddKey};
    Command ShowIapKeysPanelCommand{this, &ContestViewModel::ShowIapKeysPanel};
    Command CloseNotEnoughKeysCommand{this, [this] { ShowNotEnoughKeysAlert = false; }};
    Command BuyKeysAndCloseNotEnoughKeysCommand{this, &ContestViewModel::BuyKeys};
    Command ResetKeyCommand{this, &ContestViewModel::ResetKey};
    /// Developer: spends every key.
    void ResetKey();
    /// The developer's cheat mode of the player's data.
    bool IsCheating() const;

    // Voting: a session of pairs on the selected contest, paid once its votes are used.
    /// The encoded pictures of the pair; the view decodes them when the pair is shown.
    Property<Bytes> Vot1RawData{this, "Vot1RawData"};
    Property<Bytes> Vot2RawData{this, "Vot2RawData"};
    /// 0 while a vote or skip waits for the server, 1 once a vote has been answered, 2 once a skip has.
    Property<int> VoteIndex{this, "VoteIndex"};
    Property<bool> ShowVoteReward{this, "ShowVoteReward"};
    /// The session pays keys too; set when a contest is selected in the main menu.
    Property<bool> ShowVoteKeyReward{this, "ShowVoteKeyReward", true};
    /// The session's coins, worked out when it is paid.
    int FinalVotingRewardCoin = 0;
    /// The scores (or, in the final round, the ranks) of the first and second picture after a vote.
    std::string Vote1ResultString, Vote2ResultString;
    /// The view fills the theme reminder and opens the tip the first time it shows a pair of the session.
    bool HasSeenThemeReminder = false;

    int VotedCount() const { return _votedCount; }
    int MaxVotedCount() const;
    int VoteRewardKey() const;
    int VoteRewardCoins() const { return GetVotingRewardCoins(); }
    std::string ContestVoteDescription() const;
    bool ShowEarlyVotingLabel() const;
    bool ShowFinalRoundLabel() const;
    bool CanVote() const;
    bool IsDemoVote() const { return _votedCount == _demoVote; }

    Command BeginVoteCommand{this, [this] {
                                 _votByCheat = false;
                                 BeginVote();
                             }};
    Command Vot1Command{this, [this] { DoVote(_vot1Id, _vot2Id); }};
    Command Vot2Command{this, [this] { DoVote(_vot2Id, _vot1Id); }};
    Command SkipVoteCommand{this, [this] { SkipVote(_vot2Id, _vot1Id); }};
    Command VoteRewardOkCommand{this, &ContestViewModel::CloseVoteReward};
    /// The player who lacks the keys to enter votes instead.
    Command VoteInNotEnoughKeysCommand{this, &ContestViewModel::VoteInNotEnoughKeys};
    /// The tip of the selected contest, from the pair or from the voting rewards.
    Command VoteShowWebSearch{this, [this] { ShowVoteWebSearch("View_Vote_webview"); }};
    Command VoteRewardShowWebSearch{this, [this] { ShowVoteWebSearch("View_Vote_Reward_webview"); }};

    void BeginVote();
    void GetVotingList(bool inNextVote);
    void GoToVoting(int vot1ReordId, Bytes vot1ImageRawData, int vot2ReordId, Bytes vot2ImageRawData);
    /// A picture of the pair that comes on its own.
    void ImageReadyCallback(int recordId, Bytes imagedata);
    void DoVote(int winnerRecordId, int loserRecordId);
    void SkipVote(int winnerRecordId, int loserRecordId);
    /// The contests' service for the pair's one answer, a vote or a skip; none outside the vote or while an answer
    /// waits. From here the pictures take no taps until it is answered.
    Ptr<Korrin::Services::ContestService> TakeAnswer();
    /// What the service calls when the answer fails: the failure is told in the vote that is still on the screen.
    std::function<void(int code)> AnswerFailed(bool isSkip);
    void FinishVote(const Json& winnerData, const Json& loserData, bool contestIsFinish);
    void FinishSkipVote(int winnerId, int winnerRatio, int loserRatio, bool contestIsFinish);
    /// The view calls it once it has shown an answer: the next pair, or the session's reward.
    void NextVote();
    void GetFinalVotingReward();
    /// The coins of the next session on the selected contest.
    int GetVotingRewardCoins() const;
    /// The level's base, halved for every earlier session on the contest, and at least 1.
    static int _getVotingRewardCoins(const Ptr<DB::Contest>& contest);
    /// The coins of a session after `sessions` earlier ones, from the level's base.
    static int SessionCoins(int base, int sessions);

    // Results: the finished contests of all players and those the player entered.
    enum class ResultTag { All, Joined };
    enum class ResultSelectContestState {
        None,
        SelectedContest,
        LoadImageStart,
        LoadImageFinish,
        LoadImageFail,
        GetReward,
        FinishGetReward
    };
    enum class SaveTo { Device, Facebook, Twitter, Pinterest, Instagram };

    std::vector<Row> TotalResultContests;
    ObservableList<Row> ResultContestList;
    Property<int> ResultNowTag{this, "ResultNowTag"};
    Property<int> ResultSelectState{this, "ResultSelectState"};
    /// Raised to put the result list back to its start.
    Property<bool> TriggerResultContentChanged{this, "TriggerResultContentChanged"};
    Property<int> TriggerResultContentScrollToIndex{this, "TriggerResultContentScrollToIndex", -1};
    /// The count of rewards to collect; empty when there are none.
    Property<std::string> ResultCountStr{this, "ResultCountStr"};
    Property<bool> IsJoinedContestInTopTen{this, "IsJoinedContestInTopTen"};
    Property<bool> IsShowBuyWinnerItemsButton{this, "IsShowBuyWinnerItemsButton"};
    DistinctProperty<std::string> ResultFashionRewardGreatTextureName{this, "ResultFashionRewardGreatTextureName"};
    DistinctProperty<std::string> ResultBoutiqueRewardGreatTextureName{this, "ResultBoutiqueRewardGreatTextureName"};
    Property<bool> ShowResultFashionRewardGreatTextureNamePlaceholder{
        this, "ShowResultFashionRewardGreatTextureNamePlaceholder"};
    Property<bool> ShowResultBoutiqueRewardGreatTexturePlaceholder{this,
                                                                   "ShowResultBoutiqueRewardGreatTexturePlaceholder"};
    Property<Bytes> ResultImageRawData{this, "ResultImageRawData"};
    Property<bool> PreviewInResult{this, "PreviewInResult"};
    Property<bool> ShowMetaInResult{this, "ShowMetaInResult"};
    Property<std::string> MetaStr{this, "MetaStr"};
    /// The shown entry's outfit: its item ids, joined with ",", its pose and expression (-1 without).
    std::string ItemList;
    int PoseId = -1, ExpressionId = -1;
    std::string ResultScore() const { return _scoreStr; }
    std::string ResultRank() const { return _rankStr; }
    /// The shown winner's name, "Loading" until the names of the contest's winners have come.
    Property<std::string> WinnerName{this, "WinnerName"};
    std::string RecordId() const { return _recordId; }
    /// The award item's unlock popup that a collect opened is up.
    bool ShowingUnlockDressupItemPopup = false;

    // The selected contest's rewards, as the result containers show them.
    std::string RewardParticipantType() const;
    std::string RewardGoodType() const;
    int RewardParticipantValue() const;
    int RewardGoodValue() const;
    /// "Error" without a selected contest.
    std::string RewardItemName() const;
    int UserResultRewardValue() const { return _userResultRewardValue; }
    /// The score thresholds of the participation, good and great prizes, and the score every entry starts from.
    int ParticipantPercentage() const;
    int GoodPercentage() const;
    int GreatPercentage() const;
    int BasePercentage() const;
    /// The rank limits of the three gem tiers, and their gems.
    int TopLow() const;
    int TopMid() const;
    int TopHigh() const;
    int TopLowGems() const;
    int TopMidGems() const;
    int TopHighGems() const;
    bool ShowCollectBtn() const;
    bool ShowLeftBtn() const;
    bool ShowRightBtn() const;
    bool IsPortraitKind() const;
    bool IsLandscapeKind() const;

    Command ResultCommand{this, [this] { ChangeState(ContestViewState::Result); }};
    Command BackFromResultCommand{this, [this] { ChangeState(ContestViewState::MainMenu); }};
    Command AllResultCommand{this, [this] { ShowResultContest(ResultTag::All, true); }};
    Command JoinedResultCommand{this, &ContestViewModel::ShowJoinedTab};
    Command CollectCommand{this, &ContestViewModel::CollectReward};
    /// From the player's entry to the winners of the same contest, and back.
    Command WinnerCommand{this, [this] { ShowResultContest(ResultTag::All, getSelectedContest()); }};
    Command YourEntryCommand{this, [this] { ShowResultContest(ResultTag::Joined, getSelectedContest()); }};
    Command ShowWinnerItemsPanelCommand{this, &ContestViewModel::ShowWinnerItemsPanel};
    Command TopLeftCommand{this, [this] { ShowTopTen(_showIndex - 1); }};
    Command TopRightCommand{this, [this] { ShowTopTen(_showIndex + 1); }};
    /// Every fifth tap shows or hides the outfit's meta text.
    Command ShowMetaCommand{this, &ContestViewModel::CountMetaTap};
    Command SwitchOnPreviewCommand{this, [this] { PreviewInResult = true; }};
    Command SwitchOffPreviewCommand{this, [this] { PreviewInResult = false; }};
    Command SendEmailCommand{this, [this] { SendEmail(); }};
    /// The profile of the player whose entry of the top ten is shown.
    Command ShowWinnerProfileCommand{this, &ContestViewModel::ShowWinnerProfile};
    /// Developer tools, with cheat mode on: 0, 3 and 4 list all, fashion or boutique contests in the main menu; 1, 5
    /// and 6 in the results, voting by cheat; 2 sends the taken snapshot as a developer's entry.
    Command CheatCommand{this, &ContestViewModel::Cheat};
    /// Takes a `SaveTo`; only the device's album keeps a picture.
    Command SaveToCommand{this, &ContestViewModel::SaveToTarget};

    void ShowResultContest(ResultTag tag, bool needDefaultSelect);
    void ShowResultContest(ResultTag tag, const Ptr<DB::Contest>& selectContest);
    void SelectedContestInResult(const Row& row);
    void FinishUpdateTopTenAndSelfContest(bool success, int errorCode);
    void ShowTopTen(int index);
    void ShowJoinedResult();
    void LoadResultImage(int recordId, const std::string& imagePath);
    void ShowWinnerName(int contestId);
    void CollectReward();
    void UpdateCollectCount();
    void SendEmail();
    void SaveToTarget(int target);
    void Cheat(int index);
    /// A row's developer tools: 3 resets its voting, 4 its top ten; in the main menu 1 votes by cheat and 0 enters.
    void CheatSelectedContestInResult(const Row& row, int cheatIndex);

protected:
    /// The award item's unlock popup, which calls `closed` when it goes.
    virtual void OpenUnlockDressupItemPopup(const Ptr<DB::Contest>& contest, std::function<void()> closed);

public:
    // Boutique snapshot
    DistinctProperty<Handle<Texture2D>> SnapshotTex{this, "SnapshotTex"};
    Property<std::string> SnapshotMessage{this, "SnapshotMessage"};
    Property<bool> ShowSubmitConfirm{this, "ShowSubmitConfirm"};
    Command SnapCommand{this, &ContestViewModel::Snap};
    Command SubmitCommand{this, &ContestViewModel::Submit};
    Command SnapCancelCommand{this, &ContestViewModel::RemoveSnapshotTexture};
    Command ReadyForSubmitCommand{this, [this] { ShowSubmitConfirm = true; }};
    Command SubmitNotCommand{this, [this] { ShowSubmitConfirm = false; }};
    Command SnapshotBackCommand{this, &ContestViewModel::Back};
    /// Back to decorating, before the snapshot.
    Command GoToDecorateCommand{this, &ContestViewModel::GoToDecorate};
    /// A picture of the boutique for the player's club: the ask-opinion popup shows it and sends it with her words. A
    /// player in no club keeps it in the device's album instead.
    Command SnapshotSnapCommand{this, &ContestViewModel::SnapForAdvice};
    /// The player is in a club, to share with; set when the snapshot state is entered.
    Property<bool> CanShareToClub{this, "CanShareToClub"};
    /// The popup's send: the picture is uploaded, then shared in the club's chat.
    void OnSendAdvice(const std::string& text);
    void OnSendAdviceFinish(LoadingStatus status, const std::string& orgPath, const std::string& thumbPath);
    /// The screen rectangle that a boutique snapshot takes, in pixels.
    static Rect BoutiqueSnapshotRect();
    void TakenSnapshot(Handle<Texture2D> texture);
    /// Discards the snapshot, which has to be taken again.
    void RemoveSnapshotTexture();
    /// The outcome of sending a boutique entry; what it means for the player's data is done even once the screen
    /// has moved on, and the screen only follows it in the visit that sent it.
    void FinishSubmitSnapshot(bool success, int errorCode, bool isFirstTimeSubmit, const Ptr<DB::Contest>& contest,
                              int visit);

    void Dispose() override;

private:
    Ptr<Korrin::Services::ContestService> Contests() const;
    Ptr<::UserDataService> Data() const;
    void Back();
    void CancelLoading();
    /// What the opening's update answered, a turn of the dispatcher after the answer.
    void OnOpeningUpdated(bool success, int code, int contestId);
    void ShowTip();
    void ShowVoteTip();
    void Act();
    void OnEnterMainMenu();
    /// The bar of the contest screen while it is open, the ordinary one once it has closed.
    void ShowStatusBar(bool open);
    void ShowSelection();
    static ContestElementViewModel::ContestTabs TabOf(MainMenuTag tag);
    /// The attribution event of an action on a contest of its kind ("Show_Daily_Challenge"); empty for none.
    static std::string AttributionName(std::string_view action, const DB::Contest& contest);
    /// The state and remaining time of a row, for the detail.
    static std::string TimeText(const ContestElementViewModel& row);
    void ShowViewEntry();
    void ToggleRequirementPreview();
    void CloseViewEntry(Property<bool>& shown);
    void EnterContest();
    /// Makes the contest the active one and goes to its dress-up or to decorating.
    /// `isReported`: the entry is told to the attribution service, once the contest is the active one.
    void OpenEntry(const Ptr<DB::Contest>& contest, bool isReported = false);
    void AddKey();
    void ShowIapKeysPanel();
    void BuyKeys();
    void GoToDecorate();
    void _getContestRequirements(int selectedContestId);
    /// Draws the icons of the requirements again.
    void RefreshStatusMessage();
    void UpdateKeys();
    void Tick();

    void OnEnterVote();
    void OnLeaveVote();
    void CloseVoteReward();
    void VoteInNotEnoughKeys();
    void ShowVoteWebSearch(const std::string& event);
    /// The answer of the pair request, or of a vote or skip, failed.
    void VotingListFailed(int code, bool inNextVote);
    void VotingFailed(int code, bool isSkip);

    void OnEnterResult();
    void OnLeaveResult();
    void ShowJoinedTab();
    Row MakeResultRow(const Ptr<DB::Contest>& contest, bool canCollect);
    /// A result tab's rows, in the order of `contests`; on the joined tab each says whether its reward waits.
    std::vector<Row> MakeResultRows(ResultTag tag, const std::vector<Ptr<DB::Contest>>& contests);
    void BuildResultTab(ResultTag tag, std::vector<Row> rows);
    int ResultIndexOf(const Ptr<DB::Contest>& contest) const;
    /// The item ids, pose and expression of an entry's outfit, from its meta text.
    void ReadOutfit(const std::string& meta);
    void CountMetaTap();
    void ShowWinnerItemsPanel();
    void ShowWinnerProfile();
    /// Tells what the collected reward was, and unlocks the award item of a great result.
    void AnnounceReward(const Ptr<DB::Contest>& contest);

    void OnEnterSnapshotBoutique();
    void OnLeaveSnapshotBoutique();
    void Snap();
    void Submit();
    void SnapForAdvice();
    /// Into the device's album, for a player in no club.
    void SaveBoutiquePicture(Handle<Texture2D> picture);
    /// Takes the boutique inside the snapshot frame by the capture camera alone. `taken` gets the picture, which is the
    /// caller's; a failure says so once the cameras are back. False when there is nothing to take it with.
    bool CaptureBoutique(std::function<void(Handle<Texture2D>)> taken, std::function<void()> failed);

    static void Replace(Property<Handle<Texture2D>>& property, Handle<Texture2D> texture = {});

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
    int _vot1Id = 0, _vot2Id = 0;
    int _demoVote = 0;
    int _votedCount = 0;
    bool _needRefresh = false;
    bool _votByCheat = false;
    /// A vote or skip waits for the server; a second tap meanwhile would count twice.
    bool _voteWaiting = false;
    ResultTag _resultNowTag = ResultTag::All;
    int _showIndex = 0;
    int _pressedCount = 0;
    int _userResultRewardValue = 0;
    std::string _scoreStr, _rankStr, _recordId;
    /// Of the social server: the player of the top-ten entry shown, empty when it names nobody.
    std::string _userId;
    bool _isCapturing = false;
    bool _isSubmitting = false;
    /// A snapshot was taken in this snapshot state.
    bool _snapshoted = false;
    /// The picture that the ask-opinion popup shows, until it is sent or the snapshot state is left.
    Handle<Texture2D> _adviceTex;
    LoadingType _loadingType = LoadingType::InitUpdate;
    /// The status bar's popup hook, held while the main menu of the screen has been entered in this visit.
    Subscription _openPopup;
    Subscription _namesArrived;
};
