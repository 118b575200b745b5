#pragma once

#include "features/settings/StyleGroupElementViewModel.h"
#include "runtime/Routine.h"
#include "runtime/time/DateTime.h"
#include "ui/framework/viewmodels/BaseNetworkViewModel.h"

class Json;
class UserProfile;

/// The settings screen over the boutique: the sound and music switches, the confirmations and notices, help pages,
/// the support mail, the social login that backs the progress up, the restore of a backup, the boutique snapshot and
/// the exit. Every switch reads and writes the setting that it shows, which is stored in the player's configuration,
/// so it survives a relaunch.
///
/// The login, the backup look-ups and the restore answer in later frames, often after the screen has closed; their
/// callbacks hold the screen only weakly, but for the restore, which must finish once the save is closed.
class SettingsViewModel : public BaseNetworkViewModel {
public:
    /// Ours to set; they open in the player's browser.
    static inline std::string HelpAddress = "https://qoxa.game/help";
    static inline std::string PrivacyAddress = "https://qoxa.game/privacy";

    explicit SettingsViewModel(const Ptr<::UserDataService>& userDataService);

    DateTime LastBackupDateTime;
    Property<bool> ShowMain{this, "ShowMain", true};
    Property<bool> ShowAdvanced{this, "ShowAdvanced"};
    Property<bool> ShowGroups{this, "ShowGroups"};
    Property<bool> ShowCredits{this, "ShowCredits"};
    Property<bool> ShowRestoreButton{this, "ShowRestoreButton"};
    Property<bool> ShowGoogleButton{this, "ShowGoogleButton"};
    Property<std::string> RestoreText{this, "RestoreText"};
    Property<std::string> LastBackUpTime{this, "LastBackUpTime"};
    Property<std::string> VersionNumber{this, "VersionNumber"};
    Property<std::string> FacebookConnect{this, "FacebookConnect"};
    ObservableList<Ptr<StyleGroupElementViewModel>> StyleGroupList;

    // The switches.
    ComputedProperty<bool> MusicOn{this, "MusicOn", [this] { return Read(MusicOn); }, Writer(MusicOn)};
    ComputedProperty<bool> SoundOn{this, "SoundOn", [this] { return Read(SoundOn); }, Writer(SoundOn)};
    ComputedProperty<bool> ConfirmGemPurchase{this, "ConfirmGemPurchase", [this] { return Read(ConfirmGemPurchase); },
                                              Writer(ConfirmGemPurchase)};
    ComputedProperty<bool> ConfirmCoinPurchase{
        this, "ConfirmCoinPurchase", [this] { return Read(ConfirmCoinPurchase); }, Writer(ConfirmCoinPurchase)};
    ComputedProperty<bool> EnableVideoAd{this, "EnableVideoAd", [this] { return Read(EnableVideoAd); },
                                         Writer(EnableVideoAd)};
    ComputedProperty<bool> ConfirmGemSlotPurchase{this, "ConfirmGemSlotPurchase",
                                                  [this] { return Read(ConfirmGemSlotPurchase); },
                                                  Writer(ConfirmGemSlotPurchase)};
    ComputedProperty<bool> ConfirmQuickSell{this, "ConfirmQuickSell", [this] { return Read(ConfirmQuickSell); },
                                            Writer(ConfirmQuickSell)};
    ComputedProperty<bool> ConfirmGemLookPurchases{this, "ConfirmGemLookPurchases",
                                                   [this] { return Read(ConfirmGemLookPurchases); },
                                                   Writer(ConfirmGemLookPurchases)};
    ComputedProperty<bool> ConfirmOrderUnlock{this, "ConfirmOrderUnlock", [this] { return Read(ConfirmOrderUnlock); },
                                              Writer(ConfirmOrderUnlock)};
    ComputedProperty<bool> ConfirmExpandToggle{
        this, "ConfirmExpandToggle", [this] { return Read(ConfirmExpandToggle); }, Writer(ConfirmExpandToggle)};
    ComputedProperty<bool> NoFurnitureToSellNotification{this, "NoFurnitureToSellNotification",
                                                         [this] { return Read(NoFurnitureToSellNotification); },
                                                         Writer(NoFurnitureToSellNotification)};
    ComputedProperty<bool> RemoveFurnitureWithStock{this, "RemoveFurnitureWithStock",
                                                    [this] { return Read(RemoveFurnitureWithStock); },
                                                    Writer(RemoveFurnitureWithStock)};
    ComputedProperty<bool> MysteryBoxNotification{this, "MysteryBoxNotification",
                                                  [this] { return Read(MysteryBoxNotification); },
                                                  Writer(MysteryBoxNotification)};
    /// The first-stock and all-stock notices exclude each other.
    ComputedProperty<bool> FirstStockNotification{this, "FirstStockNotification",
                                                  [this] { return Read(FirstStockNotification); },
                                                  Writer(FirstStockNotification)};
    ComputedProperty<bool> AllStockNotification{
        this, "AllStockNotification", [this] { return Read(AllStockNotification); }, Writer(AllStockNotification)};
    ComputedProperty<bool> ChallengeResultNotification{this, "ChallengeResultNotification",
                                                       [this] { return Read(ChallengeResultNotification); },
                                                       Writer(ChallengeResultNotification)};
    ComputedProperty<bool> ChallengeStartNotification{this, "ChallengeStartNotification",
                                                      [this] { return Read(ChallengeStartNotification); },
                                                      Writer(ChallengeStartNotification)};

    Command FAQCommand{this, [] { OpenAddress(HelpAddress); }};
    Command PrivacyCommand{this, [] { OpenAddress(PrivacyAddress); }};
    Command EmailCommand{this, &SettingsViewModel::Email};
    Command FacebookLoginCommand{this, &SettingsViewModel::FacebookLogin};
    Command FacebookLoginInfoCommand{this, &SettingsViewModel::ShowFacebookInfo};
    /// The title hides a way to ask for a poll.
    Command SettingsTitleButtonCommand{this, &SettingsViewModel::ShowHiddenPoll};
    Command ShowGoogleCommand{this, &SettingsViewModel::ShowGoogle};
    Command BackupHintsCommand{this, &SettingsViewModel::ShowBackupHints};
    Command AdvancedButtonCommand{this, &SettingsViewModel::AdvancedButton};
    Command StyleGroupsButtonCommand{this, &SettingsViewModel::ShowGroupsPanel};
    Command BackButtonToMainPanelCommand{this, &SettingsViewModel::ShowMainPanel};
    Command OpenTakeBoutiqueSnapshotPanelCommand{this, &SettingsViewModel::TakeBoutiqueSnapshot};
    Command ExitCommand{this, &SettingsViewModel::Exit};
    Command RestoreButtonCommand{this, &SettingsViewModel::RestoreButton};
    Command SettingsRestoreDBCommand{this, &SettingsViewModel::SettingsRestoreDB};
    Command ReDownloadButtonCommand{this, &SettingsViewModel::ReDownload};
    Command CreditsCommand{this, &SettingsViewModel::ShowCreditsPage};
    Command GameCenterCommand{this, &SettingsViewModel::Unavailable};

    void Init() {}
    void ShowMainPanel();
    void ShowAdvancedPanel();
    void ShowGroupsPanel();
    void ShowCreditsPage() { ShowCredits = true; }
    bool DoClose() override;

    // The social login and the backups.
    void UpdateFacebookConnect(bool isLoggedIn);
    void FacebookLogin();
    void OnFacebookLoginSuccessChange();
    /// Links the login to this game, or offers what the login's own profile holds: its newest backup, or taking it
    /// over with the progress of this device.
    void PrepareFacebookLogin(const std::string& facebookId, const std::string& facebookAccessToken = {});
    Routine UploadedCurrentProgress(Ptr<UserProfile> userProfile, std::string fbId);
    void UpdateCloudBackupTime();
    /// Downloads and installs a backup, the highest-level one that the last look-up found when given none, and quits
    /// so that the next start runs on it.
    void GetHighestLevelUserDB(const Json* record);
    /// Puts the save and preferences of an unpacked backup in place of the player's, and quits. When one cannot be
    /// copied nothing is replaced, the game goes on on its own save and the player is told.
    void InstallBackup(const std::string& folder);

    /// The support mail, with the save, the logs and the preferences sent along.
    void Email();
    /// A copy of the save that support may read while the game goes on writing the save itself.
    static std::string UserDbRefDataPath();

private:
    bool Read(const PropertyBase& which) const;
    void Write(const PropertyBase& which, bool value);
    std::function<void(bool)> Writer(const PropertyBase& which)
    {
        return [this, &which](bool value) { Write(which, value); };
    }
    static void OpenAddress(const std::string& address);

    void Unavailable();
    void ShowFacebookInfo();
    void ShowGoogle();
    void AdvancedButton();
    void RestoreButton();
    void SettingsRestoreDB();
    void Link(const std::string& facebookId);
    void Unlink();
    void OfferOtherProfileBackup(const Ptr<UserProfile>& profile, const std::string& facebookId, const Json& record);
    void QueueUploadOffer(const Ptr<UserProfile>& profile, const std::string& facebookId);
    void ShowBackupHints();
    void TakeBoutiqueSnapshot();
    void Exit();
    void ReDownload();
    void ShowHiddenPoll();
};
