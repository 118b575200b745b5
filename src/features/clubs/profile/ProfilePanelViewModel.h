#pragma once

#include "data/Rows.h"
#include "features/clubs/profile/PortfolioElementViewModel.h"
#include "features/clubs/profile/ProfileStatus.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseNetworkViewModel.h"

class DatabaseManager;
class Json;
class DownloadProgressViewModel;
class UserProfile;
namespace SQLite {
class ISQLiteConnection;
}
namespace Korrin::Services {
class DialogCharacter;
}

/// A player's profile: the own one, or that of the player it is opened on. It shows the
/// player's figure in their outfit, a few facts and the portfolio of their contest entries, which come from the
/// player's own database: for another player, the one in their newest cloud backup. The own name, description and
/// contact text can be edited.
class ProfilePanelViewModel : public BaseNetworkViewModel {
public:
    struct Params {
        std::string PreviousState;
        /// Another player's profile; the own one shows when it is empty or is the player's own.
        Ptr<::UserProfile> Profile;
    };

    /// The shown profile; empty while loading and after closing.
    Property<Ptr<::UserProfile>> UserProfile{this, "UserProfile"};
    Property<bool> Enabled{this, "Enabled", true};
    Property<bool> ConnectedFacebook{this, "ConnectedFacebook"};
    Property<bool> ShowAdsRemoveText{this, "ShowAdsRemoveText"};
    Property<std::string> Message{this, "Message"};
    ComputedProperty<bool> IsContactInfoEnabled{this, "IsContactInfoEnabled", [this] { return _isContactInfoEnabled; },
                                                &ProfilePanelViewModel::SetContactInfoEnabled};
    /// Made anew for every database the panel opens.
    ObservableList<Ptr<ProfileStatusElementViewModel>> ProfileStatusList;
    ObservableList<Ptr<PortfolioElementViewModel>> PortfolioElementList;
    /// Set once the challenge line has been drawn, so that the view lays its table out again.
    Property<bool> IsProfileStatusCreated{this, "IsProfileStatusCreated"};
    /// The shown player's version is too old to show their figure.
    Property<bool> ShowDownloadNewVersionMsg{this, "ShowDownloadNewVersionMsg"};
    /// The database of the shown player.
    Ptr<SQLite::ISQLiteConnection> Connection;
    ComputedProperty<Ptr<PortfolioElementViewModel>> SelectedPortfolio{
        this, "SelectedPortfolio", [this] { return _selectedPortfolio; }, &ProfilePanelViewModel::SetSelectedPortfolio};
    /// The name of the VIP level, for the own profile only.
    Property<std::string> VIPTitle{this, "VIPTitle"};

    std::function<void()> OnCloseAction;
    Ptr<DownloadProgressViewModel> ProgressViewModel;
    bool IsMe = true;
    bool NeedRemoveProfileChanged = false;
    bool IsReturnToProfile = false;
    /// The contest entries of the chosen kind, newest contest first.
    std::vector<Ptr<DB::UserContest>> PorfolioList;
    bool LastPortfolioIsLandscape = false;
    std::function<void()> OnDispose;

    ProfilePanelViewModel();

    void Init(Params para);
    void ShowProfile(Params para);
    void SetReturnToProfile();
    void OnLoadFinish(LoadingStatus status) { LoadStatus = status; }
    bool DoClose() override;
    /// Stops waiting for the own profile, as the portfolio tab does.
    void RemoveProfileChanged();
    void Dispose() override;
    void OnUIClosed();

    /// Whether the avatar's items are still downloading.
    bool IsDownloadingAvatar() const;
    const Params& Parameter() const { return _parameter; }

    Command ConnectFacebookCommand{this, &ProfilePanelViewModel::ConnectFacebook};
    Command DisconnectFacebookCommand{this, &ProfilePanelViewModel::DisconnectFacebook};
    Command EditNameFinishCommand{this, &ProfilePanelViewModel::EditNameFinish};
    Command EditDescriptionFinishCommand{this, &ProfilePanelViewModel::EditDescriptionFinish};
    Command EditContactInfoFinishCommand{this, &ProfilePanelViewModel::EditContactInfoFinish};
    Command UpdateProfilePicCommand{this, [] {}};
    Command DisappearCommand{this, [] {}};

    // The portfolio: each keeps the entries of one kind of contest in `PorfolioList`.
    Command PortfolioDressupCommand{this, [this] { LoadPortfolio(PortfolioKind::Fashion); }};
    Command PortfolioBoutiqueCommand{this, [this] { LoadPortfolio(PortfolioKind::Boutique); }};
    Command PortfolioMakeupCommand{this, [this] { LoadPortfolio(PortfolioKind::Makeup); }};
    Command PortfolioDailyCommand{this, [this] { LoadPortfolio(PortfolioKind::Daily); }};
    Command PortfolioClientCommand{this, [this] { LoadPortfolio(PortfolioKind::Client); }};

    /// Fills `PortfolioElementList` with the entries of one page.
    void UpdatePortfolioElement(std::vector<Ptr<DB::UserContest>> page);
    void OnPortfolioElementClicked(const Ptr<PortfolioElementViewModel>& entry);

    /// Called by the own-profile fetch, and at once when the own profile is there.
    void SecondInit(LoadingStatus status);
    /// Another player's id names a file in "Pfs": one that could leave that folder is refused.
    static bool IsSafeProfileFileName(std::string_view userId);
    /// Where another player's database is kept, below the secure documents folder.
    static std::string ProfileDatabaseName(const std::string& userId);
    /// Copies the player's database of an unpacked backup over that file, and tells whether it is there.
    [[nodiscard]] static bool InstallFetchedDatabase(const std::string& folder, const std::string& userId);

    /// The facts under a player's name; `onSales` is what a tap on the own sales does.
    static std::vector<Ptr<BaseProfileStatus>> ProfileStatusLines(const ::UserProfile& profile, bool isMe,
                                                                  ::UserDataService& player,
                                                                  std::function<void()> onSales);

    /// Fetches the profile of the player with this id and opens the panel on it, over the screen that shows; closing
    /// it goes back there. Nothing happens when the fetch fails or finds nobody.
    static void ShowOtherPlayer(const std::string& userId);

    /// The item ids that another player's figure wears: their stored look, or, when they stored none, the items that
    /// the player's own figure starts the game in.
    static std::vector<std::string> LookOf(const ::UserProfile& profile, ::UserDataService& player);

    static constexpr auto ProfileFolder = "Pfs";

private:
    enum class PortfolioKind { Fashion, Boutique, Makeup, Daily, Client };

    void FetchOtherDatabase();
    void OnBackupFound(const Json& record);
    void OpenFetchedDatabase(const std::string& folder);
    /// The player's progress could not be had: the panel says so and shows the profile's texts alone.
    void ShowWithoutDatabase();
    void OnDBLoaded();
    /// The player's figure in their look, beside the panel.
    void ShowFigure();
    void LoadProfileStatusList();
    void CreateDialogCharacter(bool withOutfit);
    void WearCharacterCloths();
    void SetContactInfoEnabled(bool enabled);
    void SetSelectedPortfolio(Ptr<PortfolioElementViewModel> entry);
    void LoadPortfolio(PortfolioKind kind);

    void ConnectFacebook();
    void DisconnectFacebook();
    void EditNameFinish(std::string name);
    void EditDescriptionFinish(std::string text);
    void EditContactInfoFinish(std::string info);
    /// The stored text shows again, and an alert tells why.
    void RefuseEdit(const std::string& alert, bool cameraOff);
    void TurnDialogCamera(bool on) const;
    void PlayIdleAnimation() const;

    Params _parameter;
    Ptr<DatabaseManager> _fetchedDatabase;
    Ptr<Korrin::Services::DialogCharacter> _dialogCharacter;
    float _dialogCameraDepth = 0;
    bool _isContactInfoEnabled = false;
    bool _closed = false;
    /// The own profile had failed before the opening, which fetched it again.
    bool _askedAgainAfterFailure = false;
    Ptr<PortfolioElementViewModel> _selectedPortfolio;
    Subscription _profileChanged;
};
