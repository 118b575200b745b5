#pragma once

#include "characters/equipment/IPropSource.h"
#include "data/Rows.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "player/CurrencyType.h"
#include "player/TransactionPlace.h"
#include "runtime/Signal.h"
#include "runtime/time/DateTime.h"

#include <map>
#include <memory>

class AdsOfferPanelViewModel;
class AskForAdviceView;
class BaseViewModel;
class BoosterService;
class Camera;
class CharacterInfoView;
class CharacterView;
class ChicChoiceService;
class FirebaseRemoteConfigService;
class FirebaseStorageService;
class FurnitureView;
class GestureSystem;
class IDecorationElement;
class IDressupObject;
class IMainMenu;
class IStatusBar;
class MainMenuViewModel;
class OccupiedBrushSettings;
class OrthographicCameraSetup;
class ProfilePanelView;
enum class SaveFailure;
class ShopController;
class SlotPanelViewModel;
class StatusBarViewModel;
class StylishStashAsset;
class UserDataService;
class WebRequest;

namespace Korrin::Services {
class ABTestService;
class AdsOfferService;
class AssetVornService;
class CharacterService;
class CloseUpCameraService;
class ContestRequirementService;
class ContestService;
class FloorTileService;
class FurnitureService;
class MysteryService;
class QoxaBundleUpdateService;
class QoxaGooglePlayGameServices;
class QuestService;
class QueuePopupService;
class SettingService;
class SoundService;
class SpecialDealService;
class WallpaperService;
}
namespace Taliko::EndlessTreasureEvent {
class EndlessTreasureService;
}
namespace Ui {
class InputCamera;
}
namespace Vessa {
class ScreenCapturer;
}
namespace Vessa::WebService {
class IStateAndProgress;
}

/// The game's central object. It makes and holds the services, runs the 0.1 s tick, loads boutiques, is the one gate
/// for spending, and carries the flags that screens share. It lives from the game scene's load to the end; the
/// services exist once `Init` has run. Main thread only, but for `Instance` and where noted.
/// Each group below is implemented in the file app/GameController.<Group>.cpp.
class GameController : public Component, public IPropSource {
public:
    using Action = std::function<void()>;

    static constexpr int VIPMinimumLevel = 3;

    GameController();
    ~GameController() override;

    /// Empty in a scene that has none.
    static Handle<GameController> Instance();

    /// Makes the services, once the player's data is open.
    void Init(const Ptr<::UserDataService>& userDataService);
    /// Whether every counted load has ended. False again while a boutique's floor tiles load.
    bool Inited() const { return MaxInitCount >= 1 && InitCount == MaxInitCount; }
    /// The one-time upgrades of old player data.
    void OnUpgrade();
    bool IsLowMemoryDevice() const;
    void ForceCloseGame();

    bool IsInitialized = false;
    bool IsEnteredGame = false;
    bool IsApplicationQuiting = false;
    int InitCount = 0;
    int MaxInitCount = 0;

    // Services

    Ptr<::UserDataService> UserDataService;
    Ptr<Korrin::Services::ABTestService> ABTestService;
    Ptr<Korrin::Services::AdsOfferService> AdsOfferService;
    Handle<Korrin::Services::AssetVornService> AssetVornService;
    Ptr<::BoosterService> BoosterService;
    Ptr<Korrin::Services::CharacterService> CharacterService;
    Ptr<::ChicChoiceService> ChicChoiceService;
    Ptr<Korrin::Services::CloseUpCameraService> CloseUpCameraService;
    Ptr<Korrin::Services::ContestRequirementService> ContestRequirementService;
    Ptr<Korrin::Services::ContestService> ContestService;
    Ptr<Taliko::EndlessTreasureEvent::EndlessTreasureService> EndlessTreasureService;
    Ptr<::FirebaseRemoteConfigService> FirebaseRemoteConfigService;
    Ptr<::FirebaseStorageService> FirebaseStorageService;
    Ptr<Korrin::Services::FloorTileService> FloorTileService;
    Ptr<Korrin::Services::FurnitureService> FurnitureService;
    Ptr<Korrin::Services::MysteryService> MysteryService;
    Ptr<Korrin::Services::QoxaBundleUpdateService> QoxaBundleUpdateService;
    Ptr<Korrin::Services::QoxaGooglePlayGameServices> QoxaGooglePlayGameServices;
    /// Off the main thread, waits until the start-up has made the quest service and read the player's quests. The
    /// main thread, which makes it, is answered at once: before then with none.
    Ptr<Korrin::Services::QuestService> QuestService() const;
    /// Replaces the service without opening or closing the wait.
    void SetQuestService(Ptr<Korrin::Services::QuestService> service);
    Ptr<Korrin::Services::QueuePopupService> QueuePopupService;
    Ptr<Korrin::Services::SettingService> SettingService;
    Ptr<Korrin::Services::SoundService> SoundService;
    Ptr<Korrin::Services::SpecialDealService> SpecialDealService;
    Ptr<Korrin::Services::WallpaperService> WallpaperService;

    // Screens, which enter themselves here, and the flags that they set while they are open

    Ptr<::MainMenuViewModel> MainMenuViewModel;
    Ptr<::StatusBarViewModel> StatusBarViewModel;
    /// The two above as the folders below the menu reach them; empty when they are.
    Ptr<IMainMenu> MainMenu() const;
    Ptr<IStatusBar> StatusBar() const;
    Ptr<SlotPanelViewModel> SlotPanel;
    WeakPtr<AdsOfferPanelViewModel> CurrentAdsOfferPanelViewModel;
    Handle<CharacterInfoView> CurrentCharacterInfoView;

    bool IsAlertViewShowing = false;
    bool IsCollectCurrencyPanelShowing = false;
    bool IsDialogPlaying = false;
    bool IsIapPanelShowing = false;
    bool IsMysteryPanelShowing = false;
    bool IsProfilePanelShowing = false;
    bool IsQuestPanelViewShowing = false;
    bool IsSettingPanelShowing = false;
    bool IsVipLevelupShowing = false;
    bool IsVipPanelShowing = false;
    bool IsDecorateTabOpen = false;
    bool IsDressupTabOpen = false;
    bool IsOrderTabOpen = false;
    bool IsSnapshotStat = false;
    bool IsTraveling = false;
    bool SwitchingMap = false;
    /// Whether a tap on the boutique closes the open panel.
    bool CanClickToClose = false;

    // What one screen leaves for the next

    int ProductId = 0;
    int ContestId = 0;
    Ptr<DB::Product> CurrentCloseupProduct;
    Vector3 CurrentProductCloseup;
    /// What the rewarded video that plays is for.
    enum class RewardAdsMode { None, TipsBoost, SoldOutBoost, SlotSpeedUp, CustomerVideoAd, SoldOutSpeedUp };
    RewardAdsMode CurrentRewardAdsMode = RewardAdsMode::None;
    int AutoShowMysteryPenalCount = 0;
    bool CanAutoShowMysteryPenal = false;
    bool SelectClubRequest = false;
    bool ThisCityOnlyQuest = false;
    float IphoneOffset = 0;
    std::string DeviceId;
    std::string PolljoyTag;
    std::string UserBackupZipPath;

    // Set in the scene

    Handle<SceneObject> SnowEffect;
    Handle<SceneObject> FireEffect;
    Ptr<::StylishStashAsset> StylishStashAsset;
    Ptr<::OccupiedBrushSettings> OccupiedBrushSettings;
    Handle<::OrthographicCameraSetup> OrthographicCameraSetup;
    std::vector<Color> DialogAmbientLights;
    bool PreserveVorn = false;
    bool UsePhysics = false;
    bool EnableOlympic = false;
    bool NoCustomer = false;
    bool NotSpawnStaff = false;
    bool NotSpawnFeeder = false;
    bool NotSpawnPet = false;
    bool IsBundleDownloadLevelABTest = false;
    bool IsDailyQuestABTest = false;
    bool SendTransactionStat = false;
    int BundleVersionHashCode = 0;
    int GoogleSignInPromptLevel = 0;
    int Boutique2018XmasId = 7;
    int ContestTopTenExpireMinutes = 10;
    bool HasUnlockedProfile = true;
    int ProfileUnlockLevel = 6;
    std::string ExpandBoutiqueName = "Expand";
    int ExpandBoutiqueUnlockLevel = 1;
    /// For developers: a date as yyyyMMdd, and things to force.
    std::string FakeServerTime;
    int CheatUnlockDealId = 0;
    int CheatUnlockQuestId = 0;
    int CheatOccasionId = 0;
    /// Hours from the server's start time that `AddTime` sets the next mystery box to.
    float _time = -20;

    // Set from the remote configuration

    bool ShowUpdateMessage = true;
    std::string FurnitureDownloadPath;
    bool Is2018XmasEnabled = false;
    bool Is2018XmasClearBoutiqueEnabled = false;
    bool TextureQualityControl = false;
    bool CheckStaffWearSkinColor = true;
    bool CheckFuturePackItem = true;
    bool EnableProfileClientButton = false;
    bool EnableNewChallengeAlgorithm = false;
    bool EnableGooglePlayGameButton = false;
    float SpwanCustomerExtraTimer = 0;
    bool UseCustomerSpawnLimit = true;
    int CustomerSpawnLimit = 20;
    std::vector<int> UpdateQuestRewardIds;
    std::vector<int> UpdateRewardDealSetIds;
    DateTime ExtendQuestDate;
    std::vector<int> ExtendQuestIds;
    DateTime ExtendSpecialDealDate;
    std::vector<int> ExtendSpecialDealIds;
    DateTime ExtendCollectionDate;
    std::vector<int> ExtendCollectionIds;
    bool DailySpecialFeature = false;
    bool DailyItemUIEnable = false;
    int DailyItemUIBrandId = 0;
    std::vector<std::string> DailyItemImageFilesList;
    bool IsSocialFeatureEnabled = false;
    bool IsMaintain = false;
    std::string SocialMsg;
    bool IsChallengeMaintain = false;
    bool IsChallengeLimitVote = false;
    std::string ChallengeMaintainMsg;
    bool ShowAllDealEarlyForReview = false;
    std::vector<int> UnlockEarlyDealIds;
    int TicketReplaceForUnlockingVideoAdsItem = 0;
    int GemsForUnlockingVideoAdsItem = 999;
    bool EnableSpeedUpButton = true;
    bool EnableBoostSoldOut = true;
    bool EnableBoostTips = true;
    int BoostSoldOutUnlockLevel = 5;
    int BoostTipsUnlockLevel = 5;
    float TipsMin = 0.1f;
    float TipsMax = 0.3f;
    int TipsGems = 20;
    int TipsTimePeriodN = 300;
    float SellFasterSpeedupPercent = 1.25f;
    int SellFasterGems = 20;
    int SellFasterTimePeriodN = 7200;
    float SpeedUpSlotsPercentReduced = 0.5f;
    int GlobalVideoLimitFreeMin = 20;
    int GlobalVideoLimitFreeMax = 20;
    int GlobalVideoLimitPayerMin = 5;
    int GlobalVideoLimitPayerMax = 5;

    // The customer who offers a video

    bool EableVideoAdByRemote = false;
    bool IsSpawningVideoAdCustomer = false;
    bool CanSpawnVideoAdCustomer = false;
    bool EnableVideoAdDialog = false;
    int VideoRequestCountLimit = 0;
    int VideoAdRequestSecondCount = 0;
    int VideoRequestOpenDialogId = -1;
    int VideoRequestCloseDialogId = -1;
    int VideoRequestLevel = 0;
    int VideoRequestGemReward = 0;
    std::string VideoAdOpeningDialogKey;
    std::string VideoAdClosingDialogKey;
    Action PlayVideoAdAction;
    Action AfterPlayVideoAdAction;
    float LastSpawnVideoAdCustomerGameTime = 0;

    // Tick. Nothing here is cancelled with its owner: pass Weak(this, ...).

    /// Starts the tick and the frame delays afresh, or stops them.
    void EnableGameTick(bool enable);
    /// The action gets the seconds since start-up. It replaces an earlier one of the same key.
    void AddGameTickAction(const std::string& key, std::function<void(float)> action);
    void RemoveGameTickAction(const std::string& key);
    void DelayFrame(int frame, Action callBack);
    void Delay(float sec, Action callBack);

    Signal<> OnUpdate;
    /// For display: the running game time as of the last tick, and the times in the player's row.
    float GamePlayTime = 0;
    std::string GamePlayTimeString() const;
    std::string UserDBGameTime() const;
    std::string SignOutTime() const;

    // Settings. Each setter also stores its value.

    void GetConfig();
    void GetAdvancedSettings();
    void InitVideoAdParameter();

    bool ConfirmCoinSpend() const;
    void SetConfirmCoinSpend(bool value);
    bool ConfirmGemSpend() const;
    void SetConfirmGemSpend(bool value);
    bool ConfirmGemSlotPurchase() const;
    void SetConfirmGemSlotPurchase(bool value);
    bool ConfirmGemLookPurchases() const;
    void SetConfirmGemLookPurchases(bool value);
    bool ConfirmQuickSell() const;
    void SetConfirmQuickSell(bool value);
    bool ConfirmOrderUnlock() const;
    void SetConfirmOrderUnlock(bool value);
    bool ConfirmExpandToggle() const;
    void SetConfirmExpandToggle(bool value);
    bool NoFurnitureToSellNotify() const;
    void SetNoFurnitureToSellNotify(bool value);
    bool RemoveFurnitureWithStock() const;
    void SetRemoveFurnitureWithStock(bool value);
    bool EnableVideoAdFeature() const { return false; }
    void SetEnableVideoAdFeature(bool value);

    // Spending

    /// Checks the balance, asks the player where the settings say so, and pays. A player who is short is sent to the
    /// store. The callback, which may be empty, runs inside this call or when the question has been answered.
    /// With `checkOnly` the caller pays later itself. `purchase` writes what is bought: it runs after the payment in
    /// the same transaction, so that a stop between the two can keep neither one without the other.
    void SpendCurrency(CurrencyType type, int amount, std::function<void(bool)> callBack,
                       TransactionPlace transactionPlace, bool checkOnly = false, const std::string& meta = {},
                       std::function<void()> purchase = {});
    bool IsHighCoinsAmount(int amount) const;
    static std::string GetCurrencySpriteName(CurrencyType currencyType);

    static void SendUIUnlockStatistics(TransactionPlace place, const std::string& category, bool isGem);
    static void SendUIEarlyUnlockStatistics(TransactionPlace place, const std::string& category, bool isGem);
    static void SendContestUnlockStatistics(const std::string& contestType, int contestId, const std::string& category,
                                            bool isGem);
    static void SendContestEarlyUnlockStatistics(const std::string& contestType, int contestId,
                                                 const std::string& category, bool isGem);

    // Gates

    static constexpr int BundleDownloadLevel = 5;
    static constexpr int MaxGemAmount = 99998;
    static constexpr bool EnableContestWinnerItem = true;
    static constexpr bool EnableContestWinnerName = true;
    static constexpr bool EnableTenjin = true;
    static constexpr bool ExpandBoutiqueFeature = true;
    static constexpr bool ShowSpecialDealInfo = true;
    static constexpr bool UseTessimo = true;

    bool CanGoPopupState() const;
    bool CanBackButtonClick() const;
    int UnlockQuestPinLevel() const;
    int UnlockQuestThisCityLevel() const;
    int UnlockWatchAdLevel() const;
    int DailySpecialUnlockLevel() const;
    bool IsDailySpecialLocked() const;
    int MysteryUnlockLevel() const;
    bool IsMysteryLocked() const;
    bool IsExpandBoutiqueLocked() const;
    bool IsExpandBoutiqueLevelMax() const { return CurrentBoutiqueLevel > 2; }
    bool IsVIPFeatureEnabled() const;
    bool IsVIPLevelUp() const;
    bool CanTryGoogleLogin() const;
    bool IsDiscountVideoEnabled() const;
    bool IsOldUser() const;

    DateTime StartGameTimeInUTC() const;
    const std::map<int, int>& DailyQuestIds() const;
    /// From 0 to 99, always the same on one device.
    int DeviceIdNum() const;
    std::string DeviceGroup() const;
    float GetTipBoostPercenatage() const;
    void ReduceGlobalVideoAdCustomerCount();

    // For developers

    /// Makes the next mystery box due `_time` hours after the server's start time, counted from now: at first 20
    /// hours ago.
    void AddTime();
    /// 500 VIP points.
    void AddVIP500XP();
    /// Gives the player the quest `CheatUnlockQuestId`, when one is named.
    void UnlockQuest();

    static DateTime UnixTimeStampToDateTime(const std::string& unixTimeStamp);
    static std::string ConvertToUnixTimestamp(DateTime date);
    static DateTime GetDateTime(TimeSpan span);
    static DateTime GetDateTime(std::int64_t sec);
    static float GetScreenRatio();
    /// 0 for a wide screen, 1 for a squarer one.
    static int ScreenRatioType();

    // Downloads

    static bool HaveInternetConnection();
    /// Tells whether an ended request may be processed, and logs why not.
    static bool NetworkHandler(const std::string& tag, WebRequest& request);
    /// A probe of this address: the callback runs when the answer reached the game and reads exactly "1", whatever
    /// the status that came with it. Nothing is logged.
    static void CheckConnection(const std::string& url, std::function<void()> callback);
    /// The probe of the back end's test file; when it passes, the game counts as online on a local network.
    static void CheckInternetAvailableNew();
    /// Every 10 seconds, the device's reachability; each time it is online, the work waiting for a connection runs.
    /// Nothing starts it, nor the probe above: the application's probe at start and at each resume is the one in use.
    void CheckInternetAvailable();
    /// The bundle service's answers to a failed level, contest or recovery download. They may come on any thread;
    /// what they show is shown on the main thread.
    static void OnBundleDownloadErrorCallback(Vessa::WebService::IStateAndProgress& progress);
    static void OnRecoveryDownloadBundleErrorCallback(Vessa::WebService::IStateAndProgress& progress);
    void DelayedTriggerLevelBundleDownload();
    bool IsLevelReachedButBundleNotReady(int level, bool objectDownloaded) const;
    void ShowBundleDownloadingAlert();
    /// Fetches the picture that the next start shows.
    void UpdateLoadingScreen(const std::string& loadingScreenName);

    // Popups. The ShowPopupWhen... family tells where an entry can be had, and gives false when it knows no source.

    bool ShowPopupWhenLockItemLocked(const Ptr<DB::YouCustomization>& item, bool showSpecialDeal);
    bool ShowPopupWhenItemIsHidden(const Ptr<DB::Product>& product, bool showSpecialDeal);
    bool ShowPopupWhenPoseIsHidden(const Ptr<DB::Pose>& pose, bool showSpecialDeal);
    bool ShowPopupWhenExpressionIsHidden(const Ptr<DB::Expression>& expression, bool showSpecialDeal);
    bool ShowPopupWhenFurnitureIsHidden(const Ptr<DB::Furniture>& furniture, bool showSpecialDeal);
    bool ShowPopupWhenWallpaperIsHidden(const Ptr<DB::Wallpaper>& wallpaper, bool showSpecialDeal);
    bool ShowPopupWhenFloorTileIsHidden(const Ptr<DB::FloorTile>& floorTile, bool showSpecialDeal);
    void ShowPopupWhenNoItemInVIP();

    /// The callback runs when the popup closes, or at once when it cannot open.
    void ShowUnlockDressupItemPopup(const Ptr<IDressupObject>& dressupObject, Action callBack);
    void ShowUnlockDecorPopup(const Ptr<IDecorationElement>& decorationElement, Action callBack);
    void ShowUnlockOccasionPopup(const Ptr<DB::Occasions>& occasion, Action callBack);
    void ShowBuyCapacityPopup(int furnitureTypeId, Action callBack);
    void ShowIapPanel(CurrencyType type, int requiredAmount, Action callback = {});
    void ShowRequirementNotMetPanel();
    void ShowContestIndicatorPanel();

    // Widgets

    /// Copies a template to the middle of the screen.
    static Handle<SceneObject> CreateSimpleStagepiece(const std::string& path);
    template <class T> static Handle<T> CreateSimpleStagepiece(const std::string& path)
    {
        return CreateSimpleStagepiece(path)->template GetComponent<T>();
    }
    static void BringToFront(Handle<SceneObject> object);
    void EnableScreenBlocker(Action onClick);
    void DisableScreenBlocker();
    void ShowWebSearch(const std::string& keyword);
    void CloseWebSearch();
    bool IsWebViewJustClosed = false;

    Handle<AskForAdviceView> AskForAdviceViewObject();
    Handle<ProfilePanelView> ProfilePanelViewObject();
    void RegisterClubPanel(const Ptr<BaseViewModel>& panel);
    void UnregisterClubPanel(const Ptr<BaseViewModel>& panel);
    /// Tells whether there was one.
    bool CloseClubPanels(bool canEnqueueCallback);

    Color GetOccasionBgColorById(int occasionId) const;
    Color GetOccasionBgColor(const std::string& iconName) const;
    std::string GetOccasionName(const std::string& iconName) const;
    /// Colours a text, and what it has between << and >> differently. Colours are RRGGBB.
    static std::string UpdateDisplayText(const std::string& text, const std::string& textColor,
                                         const std::string& highlightColor);

    // Boutique

    /// The player must own it.
    void SetCurrentBoutiqueId(int boutiqueId);
    Ptr<DB::Boutique> CurrentBoutique() const;
    static int GetInitialBoutiqueLevel(int /*boutiqueId*/) { return 1; }
    static int GetOldBoutiqueLevel(int boutiqueId);
    /// Also clears a time-limited boutique whose time is over.
    bool IsBoutiqueAvailable(const Ptr<DB::Boutique>& boutique);
    void ClearBoutique(int boutiqueId);
    /// Moves the third boutique's wallpapers onto its layout of level 10, as the repair of older saves does.
    void remap();

    /// Builds the current boutique, at once or in steps. The scene must hold none.
    void LoadWholeShop();
    Routine LoadWholeShopEnumerator();
    void ReloadWholeShop();
    void UnloadWholeShop();
    void UnloadShopAndEnvironment();
    void LoadShopEnvironment(int boutiqueId);
    /// Empty when the boutique has no template.
    Handle<SceneObject> LoadShop(int boutiqueId, int boutiqueLevel, bool preview);
    void InitShop(Handle<SceneObject> shopInstance);
    void UnloadShop();
    void UnloadShopEnvironment();
    static void Unload(Handle<SceneObject> object);

    int CurrentBoutiqueId = 0;
    int CurrentBoutiqueLevel = 0;
    Signal<> CurrentBoutiqueChanged;
    bool ShopLoading = false;
    Handle<SceneObject> ShopInstance;
    Handle<SceneObject> ShopEnvironmentInstance;
    Handle<SceneObject> EventEnvironment;
    Handle<::ShopController> ShopController;
    Handle<Transform> SpawnPoint;
    Handle<Transform> Entrance;
    Handle<Transform> Exit;

    // Cameras

    void SetBoutiqueCameraMax(int boutiqueId, bool isSnapshot);
    void SetSnapCamera(bool set);
    void SetCameraToIniaialYaw();
    void TurnOnDialogCamera();
    void TurnOffDialogCamera();
    void TurnOnOrthographicCamera();
    /// From any thread.
    void TurnOffOrthographicCamera();

    Handle<Camera> MainCamera;
    Handle<Camera> DialogCamera;
    Handle<Camera> DressupCamera;
    Handle<Camera> RenderTransparentCamera;
    Handle<Ui::InputCamera> UIRootCamera;
    Handle<GestureSystem> GestureInput;
    Handle<Vessa::ScreenCapturer> ScreenCapturer;
    Handle<Vessa::ScreenCapturer> OthographicScreenCapturer;
    Color AmbientLight;
    int DialogLightMode = 0;
    Vector3 LastCameraPosition;
    bool IsDialogCameraRunning = false;
    bool IsOrthographicCameraRunning = false;
    bool LastDialogCameraState = false;
    bool IsLockedCamera = false;

    // Spawning

    /// Lets one customer in, when one may come.
    void AddCustomer();
    void AddFeeder();
    void AddCat();
    /// The started assist tasks that still need assists.
    std::vector<Ptr<DB::Task>> GetUserAssistTaskList() const;

    /// What the customer being spawned wants help with.
    Ptr<DB::Occasions> AssistMode;
    bool NeedAssist = false;
    bool AssistTask = false;
    std::vector<int> SpawnedCharacterIdList;

    void RegisterFurnitureView(Handle<FurnitureView> view);
    void UnregisterFurnitureView(Handle<FurnitureView> view);
    void RegisterCharacterView(Handle<CharacterView> view);
    void UnregisterCharacterView(Handle<CharacterView> view);

    static Handle<SceneObject> GetPropsPrefab(const std::string& propsName);
    Handle<Transform> SpawnAnimationProps(const std::string& propsName) override;
    void DespawnAnimationProps(Handle<Transform> props) override;
    Handle<Transform> SpawnPropsProduct(const std::string& propsBundleName,
                                        const std::string& propsResourcePath) override;
    void DespawnPropsProduct(Handle<Transform> props) override;

    // Diagnostics

    /// Named stopwatches for the profile log. From any thread.
    static void StartProfile(const std::string& tag);
    static void EndProfile(const std::string& tag, bool printLog);

    const std::string& GCLoadMessage() const;
    void SetGCLoadMessage(const std::string& message);
    void TogglHeaderUI();
    void ToggleSceneUI();
    void ToggleFPSGraph();
    void ToggleShopperAssist();
    void ToggleIconChange();
    void ToggleSpecificIconChange(int occasionId);

    /// Tells the player that an action did not happen because the save could not take it, unless that is being told.
    void TellOfFailedWrite(SaveFailure failure);

    /// What the controller's own files share; see GameController.State.h.
    struct State;

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnLowMemory() override;
    void OnQuit() override;
    void OnDestroy() override;

    std::unique_ptr<State> _state;
};
