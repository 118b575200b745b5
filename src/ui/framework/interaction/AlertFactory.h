#pragma once

#include "runtime/time/DateTime.h"
#include "ui/framework/interaction/Alert.h"

/// The game's standard alerts. Each call makes a new one, for `ShowAlert` or `AlertView::Show`.
enum class PurchaseFailure;

/// Why a change could not be saved, as the player is told: a folder that cannot be written, a disk without room, or a
/// file of the game's that is damaged (the save, the game's data or the catalogue of its content).
enum class SaveFailure { Unwritable, DiskFull, Damaged };

class AlertFactory {
public:
    using Alert = Corvane::Bindwell::Plugins::UserInteraction::Alert;

    AlertFactory() = delete;

    /// With `showCloseButton` the player may dismiss the alert without confirming it.
    static Ptr<Alert> Create(const std::string& title, const std::string& content, bool showCloseButton,
                             const std::string& actionText);
    static Ptr<Alert> Create(const std::string& title, const std::string& content, const std::string& actionText,
                             const std::string& actionIcon, Color iconColor, bool showCloseButton);
    /// Two answers, the first the default one and the second a cancel, each with its icon in the icon's own colours.
    static Ptr<Alert> Create(const std::string& title, const std::string& content, const std::string& actionText1,
                             const std::string& actionIcon1, const std::string& actionText2,
                             const std::string& actionIcon2, bool showCloseButton);

    /// "(40m ago)", "(3h ago)", "(2d ago)"; nothing without a time, which is universal, as backups are dated.
    static std::string BackupAgeText(std::optional<DateTime> backupTime);

    // Network, downloads and errors.
    static Ptr<Alert> CreateConnectionFailedAlert(const std::string& errorCode);
    /// Names at least the room that a save needs: the space that a download counted can be all but none.
    static Ptr<Alert> CreateNotEnoughDiskSpaceAlert(const std::string& errorCode, double diskSpaceRequired);
    /// The room below which a write of the player's files that failed is taken to have failed for want of it.
    static constexpr int64_t RoomToSave = 1'000'000;
    /// Whether a failure to write comes of a full disk: it says so, or the data folder's disk has less room left than
    /// RoomToSave, whatever error the failure took on its way (a full disk can reach the game as an I/O error).
    static bool IsDiskFull(const std::exception& error);
    static Ptr<Alert> CreateUnknownFailedAlert(const std::string& errorCode);
    /// The game's files cannot be unpacked or kept: says which folder, why (the system's words, as "Read-only file
    /// system"), and what the player can do.
    static Ptr<Alert> CreateFolderNotWritableAlert(const std::string& errorCode, const std::string& folder,
                                                   const std::string& why);
    /// A start that failed, in words that say what happened and what to do; the number stays for support.
    static Ptr<Alert> CreateStartFailedAlert(const std::string& errorCode, const std::exception& error);
    /// After the start found the save damaged: mended from what could be read, or beyond repair and begun anew.
    static Ptr<Alert> CreateSaveMendedAlert(bool begunAnew);
    /// After the start found beside the save changes that another save had left there, and kept them aside.
    static Ptr<Alert> CreateLogKeptAsideAlert();
    /// A restore of a backup that a kill stopped halfway, and that the start could not finish: the device's own files
    /// were kept.
    static Ptr<Alert> CreateRestoreGivenUpAlert();
    /// A backup that was refused, with the device's own game kept.
    static Ptr<Alert> CreateBackupDamagedAlert();
    /// After a change that the save could not take: it did not happen, and nothing was paid for it.
    static Ptr<Alert> CreateCannotSaveAlert(SaveFailure failure);
    static SaveFailure SaveFailureOf(const std::exception& error);
    static Ptr<Alert> CreateRetryAlert(const std::string& errorCode);
    static Ptr<Alert> CreateNetworkProblemAlert(const std::string& errorCode);
    static Ptr<Alert> CreateContentDownloadingAlert(int level, bool hasInternet);
    static Ptr<Alert> CreateBoutiqueDownloadingAlert(const std::string& boutiqueName);
    static Ptr<Alert> CreateMysteryBoxTimerAlert();
    static Ptr<Alert> CreateVideoAdsNotReadyAlert();
    static Ptr<Alert> CreateVideoAdsNotInterntAlert();
    static Ptr<Alert> CreateVideoAdsLimitReachedAlert();
    static Ptr<Alert> CreateBuyVideoAdsItemWithGemAlert(int gems);
    static Ptr<Alert> CreateNotSupportAlert();

    // Purchases, rewards and currency.
    static Ptr<Alert> CreatePurchaseSuccessAlert(const std::string& content);
    static Ptr<Alert> CreatePurchaseCoinsSuccessAlert(int amount, int vipPoint);
    static Ptr<Alert> CreatePurchaseGemsSuccessAlert(int amount, int vipPoint);
    static Ptr<Alert> CreatePurchaseFailedAlert();
    /// A purchase that is paid for and waits for a later launch says so; any other is the plain failure.
    static Ptr<Alert> CreatePurchaseFailedAlert(PurchaseFailure reason);
    static Ptr<Alert> CreateFreeCoinsRewardedSuccessAlert(int amount);
    static Ptr<Alert> CreateFreeGemsRewardedSuccessAlert(int amount);
    static Ptr<Alert> CreateNotEnoughCoinsAlert();
    static Ptr<Alert> CreateNotEnoughGemsAlert();
    static Ptr<Alert> CreateConfirmGemSpendAlert();
    static Ptr<Alert> CreateConfirmCoinSpendAlert();
    static Ptr<Alert> CreateExpandBoutiqueAlert();
    static Ptr<Alert> CreateBuyMoreThanMaxKeysAlert(int keys);
    static Ptr<Alert> CreateReachMaxKeysAlert();
    static Ptr<Alert> CreateMysteryBoxRefreshAlert(const std::string& time, int amount);

    // Special deals and VIP.
    static Ptr<Alert> CreateGetItemFromAvailableSpecialDeal(const std::string& dealName);
    static Ptr<Alert> CreatSpecialDealNotAvailableAlert();
    static Ptr<Alert> CreateNoMoreSpecialDealAvailableAlert();
    static Ptr<Alert> CreateAfterBoughtSpecialDealAlert(int totalDealsBought, const std::string& rewardDealName);
    static Ptr<Alert> CreateVIPLockedAlert(const std::string& title);
    static Ptr<Alert> CreateVIP0Alert();
    static Ptr<Alert> CreateUnlockInVipAlert(int vipLevel);
    static Ptr<Alert> CreateNoVipShopItemsAlert();

    // Locked and unavailable items.
    static Ptr<Alert> CreateRewardDealItemLockedAlert(const std::string& itemName, const std::string& rewardDealName);
    static Ptr<Alert> CreateDailyLimitedItemLockedAlert(const std::string& itemName);
    static Ptr<Alert> CreateCollectionItemLockedAlert(const std::string& itemName, const std::string& collectionName);
    static Ptr<Alert> CreateSpecialItemLockedAlert(const std::string& itemName);
    static Ptr<Alert> CreateCollectionRewardLockedAlert(const std::string& itemName, const std::string& collectionName);
    static Ptr<Alert> CreateBundleItemLockedAlert(const std::string& itemName, const std::string& bundleName);
    static Ptr<Alert> CreateVIPItemLockedAlert(const std::string& itemName, const std::string& bundleName,
                                               int vipLevel);
    static Ptr<Alert> CreateHighLevelItemLocked(const std::string& itemName);
    static Ptr<Alert> CreateLimitedItemLockedPopup(const std::string& itemName);
    static Ptr<Alert> CreateBoutiqueLockedItem(const std::string& itemName, const std::string& boutiqueName);
    static Ptr<Alert> CreateCollectionLockedByQuestPopup(const std::string& questTitle);
    static Ptr<Alert> CreateLockedByQuestPopup(const std::string& questTitle);
    static Ptr<Alert> CreateLockedVipItem(const std::string& itemName, int vipLevel);
    static Ptr<Alert> CreateOccasionLockedByQuestPopup(const std::string& questTitle, const std::string& occasionName);
    static Ptr<Alert> CreateQuestItemLockedPopup(const std::string& itemName, const std::string& questName,
                                                 int questUnlockLevel);
    static Ptr<Alert> CreateBundleDealItemLockedPopup(const std::string& itemName, const std::string& dealName);
    static Ptr<Alert> CreateCollectionItemLockedPopup(const std::string& itemName, const std::string& collectionName);
    static Ptr<Alert> CreateLimitedEditionItemLockedPopup(const std::string& itemName, const std::string& brandName);
    static Ptr<Alert> CreateLimitedEditionLookItemLockedPopup(const std::string& itemName);
    static Ptr<Alert> CreateQuestEventItemLockedPopup();
    static Ptr<Alert> NotAbleToUseThisItem(const std::string& itemName);

    // Contests (called challenges on screen).
    static Ptr<Alert> CreateContestNoSnapShotAlert();
    static Ptr<Alert> CreateContestKeyNotEnoughAlert();
    static Ptr<Alert> CreateContestKeyNotEnoughWithRedirectAlert();
    static Ptr<Alert> CreateContestSubmitedAlert(const std::string& timer, const std::string& votingHours);
    static Ptr<Alert> CreateContestSubmitedAndSavedAlert(const std::string& timer, const std::string& votingHours);
    static Ptr<Alert> ForTimeTraveller();
    static Ptr<Alert> CreateContestDownloadingAlert();
    static Ptr<Alert> CreateNoContestCanEnter();
    static Ptr<Alert> CreateContestTimeoverAlert();
    static Ptr<Alert> CreateContestServerExpectionAlert();
    static Ptr<Alert> CreateContestNoVotingAlert();
    static Ptr<Alert> CreateContestVoteCompletedAlert();
    static Ptr<Alert> CreateContestVoteNotReadyAlert();
    static Ptr<Alert> CreateContestResultNotJoinedAlert();
    static Ptr<Alert> CreateContestResultNoneJoinedAlert();
    static Ptr<Alert> CreateRequiresUnusedAlert();
    static Ptr<Alert> CreateSaveImageFaileAlert();
    static Ptr<Alert> CreateContestResultSavedAlert();
    static Ptr<Alert> CreatePortfolioSavedAlert();
    static Ptr<Alert> CreateBoutiqueSnapshotSavedAlert();
    /// "The entry was saved in the game's album, the folder …": where a saved picture is.
    static std::string SavedPictureText(std::string_view what);

    // Furniture, staff, slots and boutiques.
    static Ptr<Alert> CreateNoFurnitureAlert(int furnitureTypeId, int furnitureTypeId2, int furnitureTypeId3);
    static Ptr<Alert> CreateNoFreeFurnitureAlert(int furnitureTypeId, int furnitureTypeId2);
    static Ptr<Alert> CreateNoFreeSlotsAlert();
    static Ptr<Alert> CreateStaffCannotReachAlert();
    static Ptr<Alert> CreateStaffCannotReachCharacterAlert();
    static Ptr<Alert> CreateFurnitureNotFreeAlert();
    static Ptr<Alert> CreateStaffNotExistAlert();
    static Ptr<Alert> CreateStaffInOtherBoutiqueAlert(const std::string& staffName, const std::string& boutiqueName);
    static Ptr<Alert> CreateRemoveAllFurnitureAlert(int count);
    static Ptr<Alert> CreateConfirmRemoveFurnitureAlert();
    static Ptr<Alert> CreateAskNotificationAlert();
    static Ptr<Alert> CreateBoutiqueLockedAlert(const std::string& boutiqueName);

    // Settings, cloud backup, sign-in and general.
    static Ptr<Alert> CreateExitGameAlert();
    static Ptr<Alert> CreateFacebookInfo();
    static Ptr<Alert> CreateCloudBackupHintsAlert();
    static Ptr<Alert> CreateUploadCurrentProgress();
    static Ptr<Alert> CreateCloudBackupConfrimAlert(int cloudUserLevel, int userLevel,
                                                    std::optional<DateTime> lastBackupDateTime);
    static Ptr<Alert> CreateRelaunchGamePopup();
    static Ptr<Alert> CreateGooglePlayServicesFailLoginAlert();
    static Ptr<Alert> CreateSignedOutAlert();
    static Ptr<Alert> CreateEnableSocialAlert();
    static Ptr<Alert> CreateComingSoonAlert();
    /// For a web or mail address that nothing could open, with the address to copy by hand.
    static Ptr<Alert> CreateAddressNotOpenedAlert(const std::string& address);
    /// The page, or the recipients of a mail; empty for a mail to no one.
    static std::string AddressToShow(const std::string& address);
    static Ptr<Alert> CreateSorryResetAlert();
    static Ptr<Alert> CreateCrossPromoteResetedAlert();
    static Ptr<Alert> CreateNUXItemNotselectedAlert();
    static Ptr<Alert> CreateCustomAlert(const std::string& title, const std::string& info);
    static Ptr<Alert> CreateAttentionAlert(const std::string& content);
    static Ptr<Alert> CreateNameExistAlert(const std::string& name);
    static Ptr<Alert> CreateShowUserPorfileAlert();
};
