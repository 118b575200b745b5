#pragma once

#include "data/Rows.h"
#include "engine/math/Vector3.h"
#include "player/CurrencyType.h"
#include "player/TransactionPlace.h"
#include "runtime/Routine.h"
#include "ui/framework/viewmodels/BaseViewModel.h"
#include "ui/mainmenu/ChangeStateMessage.h"
#include "ui/mainmenu/GameMessages.h"
#include "ui/mainmenu/IMainMenu.h"

#include <optional>

enum class LoadingStatus;
class BoostUpPanelViewModel;
class BoosterService;
class ChicChoiceIndicatorViewModel;
class GrowthFundIndicatorViewModel;
class EndlessTreasureIndicatorViewModel;
class SeasonPassIndicatorViewModel;
class SpecialDealIndicatorViewModel;
class StatusBarViewModel;
class StylishStashIndicatorViewModel;
class Texture2D;
struct ContestRequirementGoParameter;

namespace Korrin::Services {
class DialogCharacter;
}

namespace Vessa::Services::Polljoy {
struct Poll;
}

namespace Taliko::EndlessTreasureEvent {
class EndlessTreasure;
}

/// The hub of the running game, reached through `GameController::MainMenuViewModel` (and below the menu as `IMainMenu`,
/// through `GameController::MainMenu()`). It finishes the start of a session, owns the view models of the screens that
/// it hosts, holds the main state (ask for another through `StateService`) and opens panels for others. The session is
/// in MainMenuViewModel.cpp; states, commands, popups (with the panels and rewards) and the snapshot each have a
/// MainMenuViewModel.<Topic>.cpp. Everything here runs on the main thread.
class MainMenuViewModel : public IMainMenu {
public:
    static constexpr int FirstQuestId = 4001;
    /// The quest whose opening dialog a new game starts with.
    static constexpr int FirstDialogQuestId = 6465;
    /// The player's own character among the staff.
    static constexpr int PlayerCharacterId = 1;

    explicit MainMenuViewModel(const Ptr<::UserDataService>& userDataService);
    ~MainMenuViewModel() override;
    void Dispose() override;

    Ptr<StatusBarViewModel> StatusBar;
    Property<Ptr<::BoostUpPanelViewModel>> BoostUpPanelViewModel{this, "BoostUpPanelViewModel"};
    Ptr<::SpecialDealIndicatorViewModel> SpecialDealIndicatorViewModel;
    Ptr<::StylishStashIndicatorViewModel> StylishStashIndicatorViewModel;
    Ptr<::GrowthFundIndicatorViewModel> GrowthFundIndicatorViewModel;
    Ptr<::EndlessTreasureIndicatorViewModel> EndlessTreasureIndicatorViewModel;
    Ptr<::SeasonPassIndicatorViewModel> SeasonPassIndicatorViewModel;
    Ptr<::ChicChoiceIndicatorViewModel> ChicChoiceIndicatorViewModel;

    Ptr<DB::LevelConfig> CurrentLevelConfig;
    Ptr<DB::VIPLevelConfig> CurrentVIP_LevelConfig;

    Property<bool> ShowXpContainer{this, "ShowXpContainer", true};
    Property<bool> ShowCoinGemContainer{this, "ShowCoinGemContainer", true};
    Property<bool> ShowXpDetailsBox{this, "ShowXpDetailsBox"};
    Property<bool> EnableBoostToggle{this, "EnableBoostToggle"};
    Property<bool> SetSeasonPassIndicator{this, "SetSeasonPassIndicator"};
    /// Every flip asks for a refresh.
    Property<bool> RefreshGrowthFundIndicator{this, "RefreshGrowthFundIndicator"};
    Property<int> ReadyContestCount{this, "ReadyContestCount"};
    DistinctProperty<std::string> TextureQuestCharacterIconName{this, "TextureQuestCharacterIconName"};

    /// What a watched video pays on the main menu: a customer's video pays its gems.
    void PrepareForAdReward();
    void OnCustomerVideoWatched();
    void HasAdsOffer() override;
    void ShowAdsOfferIcon();
    void ShowAdsOfferPanel() override;
    bool AdsOfferIconReady() override;

    // Session

    void Init();
    /// For the view, once it has loaded.
    void ViewDidLoad();
    void DailyUpdate();
    /// For the status bar, when the player has reached a level.
    void UpdateLevel();
    void PauseGame();
    void ResumeGame();
    /// Pays what an answered poll rewards, for as long as the menu lives.
    void PrepareForPollJoyReward();

    bool IsPaused = false;
    /// The player's level when the last level-up panel closed.
    int lastLevelUp = 0;
    /// The highest level that a level-up announced and the save still holds: a level taken back with a save that
    /// failed lowers it to the level read back, so that the next level reached above that is announced again.
    int levelAnnounced = 0;
    /// What a level-up's popup entry is about: the level announced, which a save that failed may have taken back.
    struct LevelReached : Object {
        explicit LevelReached(int level) : Level(level) {}
        int Level;
    };
    bool ContestWinnerShown = false;
    bool ContestResultShown = false;
    bool ContestStartedShown = false;
    /// A contest's result or winner has its pictures and may be queued. Before the return popups have run they take
    /// it up; on the main screen or between popups it is queued now; elsewhere, on the next return to the main screen.
    void OnContestPopupReady();

    // States

    MainState CurrentState() const override { return _state; }
    void ChangeState(const Korrin::Services::ChangeStateBaseParameter& param, const Action& callBack = {});
    void UpdateHeaderUI(const HeaderUIMessage& message);
    /// Shows the next queued popup, after `delay` seconds.
    void DoPopup(float delay = 0);
    /// One turn of the popup queue; `from` names the popup state that the previous panel came from.
    void DoPopupTurn(const std::string& from = {});
    /// Both sales reports, the returning one and the other, each going on with the queue as it closes. Nothing in the
    /// game opens them so: the queue opens each in its own turn.
    void Show();
    /// Sells nothing itself: queues what the time away brought (sales, deals, contests) and asks for the Popup state.
    void ShowReturnPopups(int totalCoinsGained, int totalOfflineSeconds, bool isStartGame);
    void CheckAndShowMysteryPanel(bool canShowPanel);
    void TryShowContestStartedPopup();

    // Commands

    /// The back key.
    void AndroidBack();
    /// A tap on the boutique, which closes what is open. A tap that the boutique itself took, one that hung, laid, put
    /// down or selected something, closes only the status bar's popups and the boost toggle.
    void OnTapScreen(bool takenByBoutique = false);
    void OnContestRequirementGoCallback(const Ptr<ContestRequirementGoParameter>& obj);
    void UpdateGrowthFundIndicator() override { RefreshGrowthFundIndicator = !RefreshGrowthFundIndicator; }

    Command ShowDressupViewCommand{this, &MainMenuViewModel::ShowDressupView};
    Command ShowQuestCommand{this, &MainMenuViewModel::ShowQuests};
    Command ShowSettingsCommand{this, &MainMenuViewModel::ShowSettings};
    Command ShowProfileCommand{this, &MainMenuViewModel::ShowProfile};
    Command ShowHireStaffCommand{this, &MainMenuViewModel::ShowHireStaff};
    Command ShowDealCollectorPanelCommand{this, &MainMenuViewModel::ShowDealCollectorPanel};
    /// The cross-promotion quests start afresh; no button of the menu offers it.
    Command ResetCrossPromoCommand{this, &MainMenuViewModel::ResetCrossPromo};
    /// Says that contests are coming soon; the menu's contest button opens their tab instead.
    Command ContestCommand{this, &MainMenuViewModel::ShowContestComingSoon};
    Command GainXpCommand{this, &MainMenuViewModel::GainXp};
    Command GainCoinsCommand{this, &MainMenuViewModel::GainCoins};
    Command GainGemsCommand{this, &MainMenuViewModel::GainGems};
    Command ToggleCheatCommand{this, &MainMenuViewModel::ToggleCheating};
    Command GainKeysCommand{this, &MainMenuViewModel::GainKeys};
    Command ResetGameCommand{this, &MainMenuViewModel::ResetGame};

    // Cheat mode, which lives on the player's row and is never saved: the currency commands grant instead of opening
    // the store.
    void ToggleCheating();
    void GainKeys();
    /// Deletes the save and the preferences and quits: the next start is a new game.
    void ResetGame();
    void CheatUnlockQuest();
    /// Grants the deal of `GameController::CheatUnlockDealId` as if bought, only inside the editor.
    void CheatBuyDeal();
    void ToggleCheatLockCamera();
    void CheatShowContestStartedPopup();
    void CheatShowSalesReportPopup();
    void CheatShowContestWinnerPopup();
    void CheatShowDialog();
    /// The result popup of every entry not yet collected, each once its two pictures have come.
    void CheatShowContestResultPopup();
    /// The player's entry for the panel's contest, made and saved as a fake one (never asked of the server) with the
    /// panel's rank, entrants and outfit.
    Ptr<DB::UserContest> GetFakeContest();
    /// A fake finished result of the panel's contest, rank and entrants, for the result popup to show.
    void CheatAddContestFakeResult();
    /// Where the fake entries' pictures come from: the back end's first contest picture.
    static std::string SampleEntryPicture();
    /// Raises the player to the level typed, and asks for the bundles up to it; other text does nothing.
    void CheatLevel(const std::string& target);
    /// How many times cheat mode was switched on in this process.
    int ToggleTime = 0;

    // The developer test panel: windows of the developer host, drawn on every pass while they show.
    void GameDevTester();
    void ContestRequirementTester();
    void AdjustAssetCloseup();
    void CustomerTester();
    void StaffTester();
    void DialogTester();
    /// True in the one pass in which it is clicked; the repeat button in every pass while held.
    static bool CreateGUIButton(const std::string& text);
    static bool CreateGUIRepeatButton(const std::string& text);
    /// Replaces the player's files by those of a backup archive at that address, and quits.
    void RestoreProgress(const std::string& url);
    /// The files of an unpacked backup in place of the player's: all of them, then a quit, or none when one cannot be
    /// copied, with the save open again and the game going on. Tells which. A backup without any of them copies
    /// nothing, and the preferences are taken over and the game quits all the same.
    static bool InstallProgress(const std::string& folder);
    /// The order screen, opened on the product of that id in all brands and categories.
    void findItemInOrderPanel(const std::string& productId);
    /// A picture of the boutique with its layout inside, kept as saved-boutique slot 1.
    void SaveBoutiqueLayoutPicture();
    /// Dresses the player's character in the outfit of the panel's contest meta, and saves it as worn.
    void WearMetaItems();
    /// Asks the poll service for a poll for this player, at the level given or else at the player's.
    void AskForPoll(int level);

    /// The texts that the panel's fields edit, kept for the life of the view model.
    struct DevPanelFields {
        /// The clock's time, written afresh on every pass.
        std::string Date;
        std::string ChicChoiceId, boosterId, rewardDealId, _CommonStrParam, fakeServerTime, cheatId, level, productId;
        std::string _clearBoutiqueId = "7";
        std::string ContestId = "23846", _TotalPlayers = "100", Rank = "50", Score;
        std::string searchStr, contestIdStr, contestRanking, contestTotalUsers, _NextBoxTime, occasionId;
        std::string CheatContestIds, cheatingContestList;
        /// A face shape, eyes and a skin tone, and one worn item of each category that is dressed in packages.
        std::string _ContestMeta =
            R"({"json":[Face Shape_21501,Lens Color_21403,Skin Tone_21603],)"
            R"("vorn":[Dresses_801,Tops_20201,Skirts_20301,Shorts_20401,Shoes_20501,Bags_20601,Coats_20701,)"
            R"(Pants_20801,Purses_20901,Hairstyle_21701,Glasses_22201,Necklace_22501,Blush_23701,Eyeshadow_23801,)"
            R"(Eyebrows_23901,Lips_24001,Facial Features_24101],"pose":697,"user_id":10000001,"gem":444,"coin":22051})";
        Ptr<Korrin::Services::DialogCharacter> c;
        float adjustValue = 0.01f;
        int faceAnimationId = 633;
        int bodyAnimationId = 689;
        std::vector<Ptr<DB::Character>> characterList, staffList;
        bool charactersListed = false, staffListed = false;
    };
    DevPanelFields DevPanel;

    /// Whether the screen of a tab is there to be shown; a tab without one answers "Coming Soon".
    bool HasTabScreen(int tabIndex) const;

    // Panels. A callback runs when its panel closes, and may be empty.

    void ShowMysteryPanel(int setId, Action closeCallBack = {}) override;
    /// Queues the chic choice among the popups, whatever set is named; its callback never runs.
    void ShowChicChoicePanel(int setId, const Action& closeCallBack = {});
    void ShowEndlessTreasure(const Ptr<Taliko::EndlessTreasureEvent::EndlessTreasure>& et) override;
    /// Without a description, the popup says what the player can now do with it.
    void ShowUnlockPopup(const std::string& name, const std::string& thumbnail,
                         const std::optional<std::string>& description, bool canOrder, bool canWear, Action cb = {});
    void ShowRequirementNotMetPopup(Action cb = {});
    void ShowContestIndicatorPopup(Action cb = {});
    void ShowBuyCapacityPopup(int furnitureTypeId, Action cb = {});
    void ShowIapPanel(CurrencyType currency, int requiredAmount, Action callback = {}) override;
    void TryShowDailySpecial(bool forceShow, bool cheatAddRandomItems, bool refreshNewItems);
    void ShowDailySpecial(Action closeCallback) override;
    void ShowFullScreenLoadingPanel(LoadType loadType, int id, Action callBack,
                                    const std::string& userFurnitureMetaStr = {}) override;
    void HackShowAlert(Ptr<Alert> alert, Action confirm = {}, Action cancel = {});
    /// Turns the music off and on again, which starts it over; nothing while it is off.
    void ResumMuicsHackOnEnterGame();

    // The device, as a phone's view model would ask of it.

    /// Lower-case hexadecimal; the empty text for an empty one.
    static std::string getMd5Hash(std::string_view input);
    int GetSDKLevel() const;
    /// The digest of the first id the device has: a phone's number id (a desktop has none), unless `oldBehavior` the
    /// device's own lasting id, else the Wi-Fi card's hardware address without its colons, else 32 zeros.
    static std::string generateDeviceUniqueIdentifier(bool oldBehavior);
    /// Fetches the asset server's list of the bundles of version 0.0 and logs it, or why it failed. On a desktop the
    /// asset server is the back end.
    static Routine DownloadModifiedAsset();
    /// A page or a mail that nothing on this computer could open: the player is shown its address.
    void ShowAddressNotOpened(const std::string& address);

    /// Whether the status bar's contest indicator may show.
    void HiddenConestIndicatorViewModel();
    void ShowConestIndicatorViewModel();
    /// After this frame, the notice that the game has changed for good; `confirmed` runs as the player closes it.
    Routine ShowSorryResetAlert(Action confirmed);
    /// After this frame, the game service's automatic sign-in, once the player is far enough. The menu does not start
    /// it: the player signs in from the settings' panel.
    Routine AutoSignInGooglePlay();

    // Rewards. Each credits its amount, if there is any, and shows it.

    void TryShowRewardTicketViewModel(int ticket, TransactionPlace tp);
    void TryShowRewardCoinViewModel(int coin, TransactionPlace tp);
    void TryShowRewardGemViewModel(int gem, TransactionPlace tp);
    void TryShowVoteRewardTicketViewModel() override;
    void TryShowCleanupRewardTicketViewModel() override;
    void TryShowAssistRewardTicketViewModel(const Ptr<Korrin::Services::QoxaCharacter>& assistStaff,
                                            const Ptr<Korrin::Services::QoxaCharacter>& shopper) override;
    void TryShowAssistRewardGemViewModel(const Ptr<Korrin::Services::QoxaCharacter>& assistStaff, int gemAmount,
                                         int characterId, int occasionId) override;
    bool TryShowSpendGemRewardTicketViewModel() override;

    // Snapshot

    void EnterBoutiqueSnapshot(BoutiqueSnapshotMode mode,
                               std::function<void(Handle<Texture2D>)> callback = {}) override;
    void OnBoutiqueSnapshotConfirmed();
    bool ShowShareBoutiqueSnapshotButton() const;

    Property<BoutiqueSnapshotMode> CurrentBoutiqueSnapshotMode{this, "CurrentBoutiqueSnapshotMode"};
    Property<bool> ShowTakeBoutiqueSnapShot{this, "ShowTakeBoutiqueSnapShot"};
    Property<bool> ShowBoutiqueSnapshotPreview{this, "ShowBoutiqueSnapshotPreview"};
    /// The screen capturer's own: never destroy it.
    Property<Handle<Texture2D>> BoutiqueSnapshotTexture{this, "BoutiqueSnapshotTexture"};

    Command OpenTakeBoutiqueSnapshotPanelCommand{this, &MainMenuViewModel::OpenTakePanel};
    Command OpenBoutiqueSnapshotPreviewCommand{this, &MainMenuViewModel::OpenPreviewPanel};
    Command CancelTakeBoutiqueSnapshotPanelCommand{this, &MainMenuViewModel::CancelSnapshot};
    Command BoutiqueSnapshotCommand{this, &MainMenuViewModel::TakeSnapshot};
    Command SaveBoutiqueSnapshotCommand{this, &MainMenuViewModel::SaveToGallery};
    Command ShareBoutiqueSnapshotCommand{this, &MainMenuViewModel::ShareSnapshot};
    Command OkBoutiqueSnapshotCommand{this, &MainMenuViewModel::OnBoutiqueSnapshotConfirmed};

protected:
    void OnConstructed() override;
    /// What the start does with the stock sold while the player was away, once the boutique has loaded: the return
    /// popups report it, or, when they are skipped, its coins are paid into the register at once.
    void ReportTimeAway(int totalCoinsGained, int totalOfflineSeconds);

private:
    // Session
    void StartSession();
    void CreateScreens();
    void PrepareSave();
    void LoadBoutique();
    void FinishLoading();
    void Breadcrumb(std::string step);
    Routine MarkInitialize();
    /// A moment after the boutique opens, the greeting of a cross-promotion quest that leads here.
    Routine CheckCrossPromo();
    Routine SendLevel1Statistic(std::string level);
    Routine AutoStartFirstQuest();
    /// The level is read by the caller, on the main thread.
    Routine DownloadBundleEnumerator(int level);
    void TriggerSpecialDealBundleDownload();
    void RefreshReadyContestCount();
    void UpdateXp();
    void UpdateKey();
    void UnlockDealCollectorRewards();
    void AuditUnlockedDealItems();
    void CheckNewDay();
    void WriteTimeLog(const std::string& tag) const;

    // States
    /// Has the state changes that StateService asks for carried out here, for the menu's life.
    void RegChangeStateMessage();
    void OnChangeStateMessage(const Korrin::Services::ChangeStateMessage& message);
    void Leave(MainState state);
    void Enter(const Korrin::Services::ChangeStateBaseParameter& param);
    void OnEnterNormalState();
    void OnEnterOrderState(const Korrin::Services::ChangeToOrderStateParameter& param);
    void OnEnterDecorateState(const Korrin::Services::ChangeToDecorateStateParameter& param);
    void OnEnterDressUpStaffState(const Korrin::Services::ChangeToDressUpStateParameter& param);
    void OnEnterContestState(const Korrin::Services::ChangeToContestStateParameter& param);
    Routine ShowDecorateShortCut();
    /// The tip of `tipOf`, when given, and then, or without it, the active contest's details.
    void ShowContestHints(const Ptr<DB::Contest>& tipOf, bool showDetails);
    void LockSlotBar(bool show);
    void RestoreSlotBar();

    // Commands
    void SelectTab(int tabIndex) override;
    void ShowDressupView();
    void ShowQuests();
    void ShowSettings();
    void ShowProfile();
    void ShowHireStaff();
    void ShowDealCollectorPanel();
    void ResetCrossPromo();
    void ShowContestComingSoon();
    void ShowGoogle() override;
    void GainXp();
    void GainCoins();
    void GainGems();

    // Panels and popups
    void OnMysteryPanelClosed(const Action& closeCallBack);
    void NextTurn();
    /// The collect popup of an offer's currency.
    void ShowAdsOfferReward();
    void OpenAutoStartQuest();
    void OpenFirstDialog();
    void ShowCollectCurrency(CurrencyType type, int amount, Action onClosed);
    /// A poll's booster reward, "..._<booster id>"; what goes wrong is only logged.
    static void AddPollBooster(BoosterService& boosters, const std::string& currency, int amount);
    /// What an answered poll earns, by its currency, written in the caller's transaction; gives back what shows it,
    /// for after the commit.
    static std::function<void()> GrantPollReward(const Vessa::Services::Polljoy::Poll& poll);
    /// Draws the tickets that `draw` gives now and earns them, in one commit; how many, or none.
    int DrawAndEarnTickets(int (::UserDataService::*draw)(), TransactionPlace place);
    /// Goes back to Normal for a reward card that is about to open, with the card already counted as open.
    void BackToNormalUnderTheCard();
    /// The attribution event of an assist's tickets or gems.
    static void SendAssistRewardEvent(const char* kind, int staffId, int shopperId, int occasionId, int amount);
    void TryShowSaleReport(int totalCoinsGained, int totalOfflineSeconds);
    /// Sells the stock for the time away. When no report will pay the coins (a short absence, or `payAtOnce`), the
    /// registers take them in the same commit.
    struct AwaySales {
        int Coins = 0;
        int Seconds = 0;
    };
    AwaySales SellWhileAway(bool payAtOnce);
    void TryShowSpecialDeal(int totalOfflineSeconds);
    void TryShowContestWinner();
    void TryShowContestResult();
    void TriggerContestPopups();
    /// After a panel of its own: the next popup when one may come, else the boutique with its characters.
    void GoOnAfterPanel();
    void RequestPopupStateIfAllowed();
    /// In a later frame, on the main thread, while the menu lives.
    void Later(const Action& check);

    // Snapshot
    void OnEnterSnapshotBoutique(BoutiqueSnapshotMode mode) override;
    void OnLeaveSnapshotBoutique();
    void CancelSnapshot();
    void OpenTakePanel();
    void OpenPreviewPanel();
    void ReportSnapshot();
    void TakeSnapshot();
    void SaveToGallery();
    void ShareSnapshot();
    /// Uploads the picture with the text that the player sent from the advice popup, for the club chat.
    void OnSendAdvice(const std::string& text);
    void OnSendAdviceFinish(LoadingStatus status, const std::string& orgPath, const std::string& thumbPath);

    MainState _state = MainState::None;
    bool _adsOfferIconReady = false;
    MainState _preState = MainState::None;
    /// Where the boutique's camera looked when Decorate opened; it goes back there when Decorate closes to the
    /// boutique (a boutique contest keeps the view the player framed for its snapshot).
    struct CameraView {
        Vector3 Position;
        float Distance = 0;
    };
    std::optional<CameraView> _cameraBeforeDecorate;
    void KeepTheCameraOfDecorate();
    /// A contest popup became ready while another screen was open.
    bool _contestPopupWaiting = false;
    /// Whether the slot bar was shown before a full-screen state took it over.
    bool _slotBarIsActive = true;
    Korrin::Services::ChangeToDecorateStateParameter _decorateStateParam;
    /// The cross-promotion check was started, by the first load of the view.
    bool _checkedCrossPromo = false;
    /// The last start-up step reached, for a failure report.
    std::string _startMessage;
    /// Steps that fell due during a pause, run by `ResumeGame`.
    std::vector<Action> _onResume;
    /// A popup turn fell during a pause.
    bool _skippedTurn = false;

    void RegisterDeveloperPanel();

    // Snapshot
    std::function<void(Handle<Texture2D>)> _currentBoutiqueSnapshotCallback;
    Action _onContestIndicatorClosedCallback;
    bool _overlayCameraWasEnabled = false;
    int _prevBarType = 1;
    bool _snapshotSlotBarIsActive = true;
};
