#pragma once

#include "features/clubs/ClubInfo.h"
#include "runtime/Property.h"
#include "ui/framework/viewmodels/LoadingStatus.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class ChatInfo;
class UserProfile;

namespace Corvane::Bindwell::Plugins::UserInteraction {
struct Alert;
}

/// The client side of the game's clubs: the player's own club with its members, join requests and chat history, the
/// club the next info panel is to show, and a cool-down for withdrawn join requests.
///
/// The club server is not open to this game: every operation but `MakeLeader` answers at once, inside the call,
/// with the fixed result its comment gives. The panels are built against those answers. `MakeLeader` goes to the
/// social server and answers in a later frame, on the main thread.
///
/// View models reach it through `BaseViewModel::ClubService()`, which makes a new one on every call, so what one
/// caller writes here is not seen by the next. The operations are virtual so that a test can stand in a service
/// whose club server says yes (`Factory`).
class ClubService : public Object, public Observable {
public:
    enum class Status { JOINNED, PENDING, NOCLUB, DISCONNECTED };

    using ClubStatusDelegate = std::function<void(Status)>;
    using ClubsCallback = std::function<void(LoadingStatus, std::vector<Ptr<ClubInfo>>)>;
    using ProfilesCallback = std::function<void(LoadingStatus, std::vector<Ptr<UserProfile>>)>;
    using ProfileCallback = std::function<void(LoadingStatus, Ptr<UserProfile>)>;
    using ProfileMessageCallback = std::function<void(LoadingStatus, Ptr<UserProfile>, const std::string& message)>;
    using MessageCallback = std::function<void(LoadingStatus, const std::string& message)>;
    using ClubCallback = std::function<void(LoadingStatus, Ptr<ClubInfo>)>;
    using HistoryCallback = std::function<void(LoadingStatus, std::vector<Ptr<ChatInfo>>)>;

    /// Under this preferences key the status bar keeps the user ids of the join requests already seen.
    static constexpr auto NEW_REQUEST_PREF_KEY = "NEW_CLUB_REQUEST";
    static constexpr int CLUB_NAME_LIMIT = 20;
    static constexpr int CLUB_DESCRIPTION_LIMIT = 150;
    /// {0} the limit, {1} the length.
    static constexpr auto OverCharacterLimitText = "Max {0} characters (now {1})";
    static constexpr auto FailureText = "Sorry it didn't work this time - please try again later.";

    /// What `Create` makes; empty for a plain service. Tests put a fake here.
    static inline std::function<Ptr<ClubService>()> Factory;
    static Ptr<ClubService> Create();

    /// "FASHION CLUB": "Please Check Internet Connection".
    static Ptr<Corvane::Bindwell::Plugins::UserInteraction::Alert> NoConnectionAlert();

    /// Club id to the game time at which a join request to it was withdrawn.
    std::map<std::string, float> JoinClubTimeLimit;
    /// As last written by a caller.
    Status ClubStatus = Status::DISCONNECTED;
    bool HasClub = true;
    int MaxSearchClubCount = 10;
    std::string SelectedClubId;

    // Each notifies on assignment.
    Property<Ptr<ClubInfo>> MyClubInfo{this, "MyClubInfo", New<ClubInfo>()};
    Property<std::vector<Ptr<UserProfile>>> MyClubMemberList{this, "MyClubMemberList"};
    Property<std::vector<Ptr<UserProfile>>> MyClubRequestList{this, "MyClubRequestList"};
    Property<std::vector<Ptr<ChatInfo>>> History{this, "History"};

    static std::string Platform() { return "ggl"; }
    std::string PerferenceClubID() const { return {}; }

    /// Stores the id in the player's configuration.
    static void SaveClubId(const std::string& clubId);
    void SaveClubId();
    /// A new placeholder; the table is not read.
    static Ptr<ClubInfo> GetClubInfo(const std::map<std::string, std::string>& table);

    /// Join cool-down: false while a request withdrawn less than `LastRequestJoinClubTime` seconds of game time ago
    /// cools down; sets the club's `CancelJoinClub` to match and forgets an expired entry.
    bool CanRequestJoinClub(ClubInfo& clubInfo, float gameTime);
    void CancelJoinClub(ClubInfo& clubInfo);

    // The club server. Unless said otherwise each answers inside the call; the texts they return are empty.

    /// Calls `GetMyClub`.
    void Init(const Ptr<UserProfile>& profile, ClubStatusDelegate callback);
    /// NOCLUB.
    virtual std::string GetMyClub(const Ptr<UserProfile>& profile, ClubStatusDelegate callback);
    /// Never answers.
    virtual void GetClubByName(const std::string& clubName, ClubsCallback callback);
    /// Never answers.
    virtual void GetClubById(const std::string& clubId, ClubsCallback callback);
    /// EMPTY and an empty list.
    virtual void GetClubMemberByClubId(const std::string& clubId, ProfilesCallback callback);
    /// EMPTY and an empty list.
    virtual void GetClubRequestByClubId(const std::string& clubId, ProfilesCallback callback);
    /// FAIL with an empty reason.
    virtual std::string CreateClub(const Ptr<UserProfile>& profile, const std::string& clubName,
                                   MessageCallback callback);
    /// FAIL, the profile and "failure".
    virtual std::string RequestJoinClub(const Ptr<UserProfile>& profile, const Ptr<ClubInfo>& clubInfo,
                                        ProfileMessageCallback callback);
    /// FAIL, the profile and "fail".
    virtual std::string JoinClub(const Ptr<UserProfile>& profile, ProfileMessageCallback callback);
    /// FAIL and the profile.
    virtual std::string RejectJoinClub(const Ptr<UserProfile>& profile, const Ptr<ClubInfo>& clubInfo,
                                       ProfileCallback callback);
    /// FAIL and the profile.
    virtual void LeaveClub(const Ptr<UserProfile>& profile, ProfileCallback callback);
    /// FAIL and the same club.
    virtual void UpdateClubInfo(const Ptr<ClubInfo>& clubInfo, ClubCallback callback);
    /// Asks the social server; answers once, in a later frame: SUCCESS with the server's text, or FAIL with
    /// `FailureText`.
    virtual void MakeLeader(const Ptr<UserProfile>& leader, const Ptr<UserProfile>& member, MessageCallback callback);
    /// FAIL and a copy of `History`.
    virtual void GetClubChatHistory(const std::string& clubId, HistoryCallback callback);
};
