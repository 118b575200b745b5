#pragma once

#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestViewModel.h"
#include "kits/tween/Tween.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Sprite.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseViewController.h"

/// The contest screen: the main menu with its tabs, the voting pair, the results and the boutique snapshot. Each area
/// binds its own widgets (ContestView.<area>.cpp).
class ContestView : public BaseViewController<ContestViewModel> {
public:
    using Screen = ContestViewModel;

    /// The back key: closes the panel on top of the screen, or goes back from its tab, as the close or back button
    /// shown would. Tells whether a button took it.
    bool Back();

    // States
    Handle<SceneObject> ContestLoadingPanel, MainMenuPanel, VotePanel, ResultPanel, SnapshotBoutiquePanel;
    /// The dimming behind the screen's panels; clear while the screen waits or votes, and gone while the boutique is
    /// framed, which shows as it will be pictured.
    Handle<SceneObject> Backdrop;
    Handle<Ui::Button> BtnCancelLoading;

    // Main menu
    Handle<Ui::Button> BtnEnter, BtnVote, BtnResult, BtnBack, BtnGlobal, ActButton;
    Handle<Ui::Label> LabelCanEnterCount, ResultBadgeLabel, LabelKeyRemain, EmptyLabel;
    Handle<SceneObject> ImageCanEnterCount, KeyContainer;
    Handle<Ui::Button> BtnKey, BtnResetKey;
    Handle<ViewKit::UICollectionView> MainMenuContestList;
    Handle<SceneObject> EmptyPanel, DetailPanel, RequirementsBox;
    Handle<Ui::Picture> TextureMoodboard;
    Handle<Ui::Label> ContestTitleLabel, ContestKindLabel, ContestTimeLabel, LabelDetail, ActLabel;
    // What the voters are asked, in the vote tab.
    Handle<SceneObject> VoteDescriptionBand;
    Handle<Ui::Label> voteDescriptionLabel;
    // What an entry wins, by its score and by its place, in the enter tab.
    Handle<SceneObject> EnterRewardContainer, ImageHiddenMainMenuRewardGreatTexture;
    Handle<Ui::Label> LabelScoreEntry, LabelScoreGood, LabelScoreGreat, LabelTopLow, LabelTopMid, LabelTopHigh,
        LabelTopLowGems, LabelTopMidGems, LabelTopHighGems, LabelRewardEntry, LabelRewardGood, LabelRewardItemName;
    Handle<Ui::Sprite> ImageRewardEntryCurrent, ImageRewardGoodCurrent, SpriteAwardIcon;
    Handle<Ui::Picture> TextureRewardGreat, TextureRewardItemBg;
    Handle<ViewKit::UICollectionView> RequirementList;
    Handle<Ui::Button> BtnEnterWebSearch;
    // What the selected contest offers to enter
    Handle<Ui::Button> BtnGo, BtnReEntry, BtnViewEntry;
    Handle<Ui::Label> LabelEnterContestKeyReq, LabelReEnterContestKeyReq, LabelViewResultLater, LabelUnlockLevel;
    Handle<SceneObject> ButtonsAfterSubmittedContainer, ImageLevelLock;
    // The player's entry
    Handle<SceneObject> LandScapeEntryView, PortraitEntryView;
    Handle<Ui::Label> LandScapeEntryViewContestName, PortraitEntryViewContestName;
    Handle<Ui::Picture> LandScapeEntryViewTexture, PortraitEntryViewTexture;
    Handle<Ui::Button> LandScapeEntryViewCloseBtn, PortraitEntryViewCloseBtn;
    Handle<Ui::Sprite> LandScapeImageContestType, PortraitImageContestType;
    // Not enough keys
    Handle<SceneObject> NotEnoughKeysAlert;
    Handle<Ui::Button> BtnCloseNotEnoughKeysAlert, BtnVoteInNotEnoughKeysAlert, BtnBuyKeys;
    Handle<Ui::Label> LabelNotEnoughKeys, LabelGemNeededForKeys;
    // Requirement preview
    Handle<Ui::Button> BtnInfo, PreviewPanelCloseButton;
    Handle<SceneObject> RequirementPreviewPanel;
    Handle<Ui::Label> PreviewPanelTitle;
    Handle<ViewKit::UICollectionView> previewRequirement;
    // Player groups
    Handle<SceneObject> GlobalGroupsPanel;
    Handle<Ui::Button> BtnGlobalPanelClose;
    Handle<ViewKit::UICollectionView> GlobalGroupCollectionView;

    /// Shown for a picture that cannot be had or decoded; the resources own it.
    Handle<Texture2D> MissingImagePlaceHolder;

    // The vote tab's rewards of the selected contest.
    Handle<SceneObject> VotingRewardContainer, RewardHeader, RewardBg, VoteKeyRewardGroup;
    Handle<Ui::Label> LabelContestRewardHeader, LabelVotingEntryReward, LabelKeyReward;

    // Voting: the pair, its answer and the session's reward.
    Handle<Ui::Picture> TextureVot1, TextureVot2, TextureBoutiqueVot1, TextureBoutiqueVot2;
    Handle<SceneObject> Vot1Loading, Vot2Loading, PortraitVotePair, BoutiqueVotePair;
    /// Where the scores stand: in the band below each picture of the pair shown.
    Handle<SceneObject> PortraitScorePlace1, PortraitScorePlace2, BoutiqueScorePlace1, BoutiqueScorePlace2;
    Handle<Ui::Button> BtnVote1, BtnVote2, BtnBoutiqueVote1, BtnBoutiqueVote2, BtnSkipVote, BtnVotingBack;
    Handle<Ui::ProgressBar> ImageVoteProcessBar;
    Handle<Ui::Widget> ImageVoteProcessBarBg;
    Handle<Ui::Label> LabelVote1Result, LabelVote2Result, LabelVotingTitle;
    Handle<SceneObject> ImageVote1ScoreBg, ImageVote2ScoreBg, ImageVotingBg, ImageFinalRound, LabelEarlyVoting;
    Handle<SceneObject> VoteRewardContainer, VoteRewardKeyGroup;
    Handle<Ui::Label> LabelVoteRewardCoin, LabelVoteRewardKey;
    Handle<Ui::Button> BtnVoteRewardOk, BtnVotingWebSearch, BtnVoteRewardWebSearch;
    Handle<SceneObject> VoteThemeReminderContainer, ImageFinalRoundReminder;
    Handle<Ui::Picture> TextureVoteThemeMoodboard;
    Handle<Ui::Label> LabelVoteTheme, LabelVoteReminderTitle;

    /// The room that the upright pair and the top-ten picture share out.
    Handle<SceneObject> VotePairRoom, TopTenPictureRoom, FashionPictureRoom, BoutiquePictureRoom;
    Handle<SceneObject> FashionPictureFrame, BoutiquePictureFrame;

    // Results: the All and Joined tabs, the top ten and the player's entry.
    Handle<Ui::Button> BtnAll, BtnJoined, BtnResultBack;
    Handle<SceneObject> ImageAllCover, ImageJoinedCover, ImageCollect, ResultLoading, ResultEmpty;
    Handle<Ui::Label> LabelCollect;
    Handle<ViewKit::UICollectionView> ResultContestList;
    Handle<SceneObject> FashionResultContainer, BoutiqueResultContainer, TopTenContainer;
    Handle<Ui::Label> LabelFashionScore, LabelFashionRewardEntry, LabelFashionRewardGood, LabelFashionTop;
    Handle<Ui::Picture> TextureFashion, TextureFashionRewardGreat;
    Handle<Ui::Sprite> ImageFashionRewardEntryCurrent, ImageFashionRewardGoodCurrent;
    Handle<SceneObject> ImageHiddenFashionRewardGreatTexture;
    Handle<Ui::Button> BtnFashionCollect, BtnFashionWinner, BtnFashionPreview, BtnFashionSaveToDevice;
    Handle<Ui::Label> LabelBoutiqueScore, LabelBoutiqueRewardEntry, LabelBoutiqueRewardGood, LabelBoutiqueTop;
    Handle<Ui::Picture> TextureBoutique, TextureBoutiqueRewardGreat;
    Handle<Ui::Sprite> ImageBoutiqueRewardEntryCurrent, ImageBoutiqueRewardGoodCurrent;
    Handle<SceneObject> ImageHiddenBoutiqueRewardGreatTexture;
    Handle<Ui::Button> BtnBoutiqueCollect, BtnBoutiqueWinner, BtnBoutiquePreview, BtnBoutiqueSaveToDevice;
    Handle<Ui::Picture> TextureTopTen;
    Handle<SceneObject> TopTenFashionTextureArea, TopTenBoutiqueTextureArea, BtnBuyWinnerItemGrid;
    /// The winner's name, a tap away from their profile.
    Handle<Ui::Button> BottomLeftTable;
    Handle<Ui::Button> BtnTopTenLeft, BtnTopTenRight, BtnTopTenPreview, BtnTopTenYourEntry, BtnTopTenShowMeta,
        BtnTopTenSaveToDevice, BtnBuyWinnerItems, BtnBuyWinnerItemsFashionChallenge, BtnSendEmail;
    /// Developer tools, shown in cheat mode only.
    Handle<Ui::Button> BtnCheatAllContestInResult, BtnCheatShowFashionContestInResult,
        BtnCheatShowBoutiqueContestInResult;
    Handle<Ui::Label> LabelTopTenRanking, LabelTopTenScore, UserName, LabelMeta;
    Handle<SceneObject> PreviewPanel;
    Handle<Ui::Picture> TextureResultPreview;
    Handle<Ui::Widget> ImagePreviewBg;
    Handle<Ui::Button> BtnSwitchOffPreview;

    // Snapshot
    Handle<Ui::Widget> SnapshotArea;
    Handle<SceneObject> SnapshotPanel, SnapshotResultPanel, SubmitYesNoPanel;
    Handle<Ui::Button> BtnSnapshotBack, BtnSnap, BtnSubmit, BtnSnapshotCancel, BtnGoToDecorate, BtnSubmitYes,
        BtnSubmitNo, ShareBouttiqueBtn, BtnCheatSnapshot;
    Handle<Ui::Sprite> ShareBouttiqueIcon;
    Handle<Ui::Label> ShareBouttiqueLabel;
    /// Developer tools of the main menu, shown in cheat mode only.
    Handle<SceneObject> CheatMainMenuButtons;
    Handle<Ui::Button> BtnCheatShowAllContestInMain, BtnCheatShowFashionContestInMain,
        BtnCheatShowBoutiqueContestInMain;
    Handle<Ui::Picture> TexturePreview;
    Handle<Ui::Label> SnapshotMessageLabel, LabelReqKey, LabelSnapshotTitle, LabelSubmitMessage;

private:
    void Bind(BindingSet<Screen>& set) override;
    void BindMainMenu(BindingSet<Screen>& set);
    void BindVoting(BindingSet<Screen>& set);
    void BindResult(BindingSet<Screen>& set);
    void BindSnapshot(BindingSet<Screen>& set);
    void OnDestroy() override;

    // Voting
    void ShowVoteState(bool voting);
    /// What a session of votes on the selected contest pays, in the vote tab.
    void ShowVotingRewards();
    void ShowVoteIndex(int index);
    void UpdateVotingBar(bool anim, std::function<void()> callback = {});
    void ShowVoteReward(bool show);
    /// The pair's two picture widgets: the upright ones for an outfit contest, the wide ones for a boutique.
    std::pair<Handle<Ui::Picture>, Handle<Ui::Picture>> VotePictures() const;

    // Results
    void ShowResultTag(int tag);
    void ShowResultSelectState(int state);
    void ShowResultPreview(bool show);
    void ScrollResultListTo(int index);
    void ScrollMainListTo(int index);
    void FitTopTenPicture();
    void SetCollectButtons();
    Handle<Ui::ScrollView> ResultScroll() const;
    Handle<Ui::ScrollView> MainScroll() const;

    // Pictures
    /// Sizes the frames of the pictures to the largest of their shape that their room holds, at any window shape.
    void FitVoteFrames();
    void FitResultFrames();
    /// The frame at the largest size of its width-to-height ratio inside `room`, less `spare` across.
    static void FitInside(const Handle<SceneObject>& frame, const Handle<SceneObject>& room, float ratio,
                          int frames = 1, float spare = 0);
    void LoadTexture(const Handle<Ui::Picture>& widget, const Bytes& bytes);
    void RemoveTexture(const Handle<Ui::Picture>& widget);
    static void ChangeCurrentSprite(const Handle<Ui::Sprite>& sprite, const std::string& type);

    /// The bar's grow, pause and next pair after a vote; killed when the pair is left.
    TweenSequence _voteSequence;
    Subscription _voteRoomResized;
    std::vector<Subscription> _resultRoomResized;

    // Main menu and snapshot
    /// Shows a picture, or hides its widget without one.
    static void ShowPicture(const Handle<Ui::Picture>& picture, const Handle<Texture2D>& texture);
    void ShowTab(int index);
    /// What the selected contest offers: enter it, enter it again, or wait.
    void ShowSelectedContest();
    /// The dimming behind the screen, which its waits, votes and the snapshot's framing leave out.
    void ShowBackdrop();
    /// The waiting overlay's way out, which a wait in the voting of the selected contest does not offer.
    void ShowCancelLoading();
    void ShowRewardTable();
    void ShowEnterTimer();
    void ShowEntryKind(const std::string& title);
    void ShowEntryPicture(const Handle<Texture2D>& texture);
    /// Frames the part of the screen that the boutique snapshot takes.
    void PlaceSnapshotArea();
    void ShowSnapshotState(bool shown);
    /// A badge is the label's parent.
    static void ShowBadge(const Handle<Ui::Label>& label, const std::string& text);
    void ShowSnapshot(const Handle<Texture2D>& texture);
};
