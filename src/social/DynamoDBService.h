#pragma once

#include "runtime/Signal.h"
#include "runtime/time/DateTime.h"
#include "ui/framework/viewmodels/LoadingStatus.h"

class UserProfile;

/// The client of the social server's profiles and clock. Main thread only; callbacks come in a later frame.
/// While the social features are off, profile calls do nothing and never call back.
class DynamoDBService {
public:
    using ProfileCallback = std::function<void(LoadingStatus, Ptr<UserProfile>)>;
    using UpdateCallback = std::function<void(LoadingStatus, const std::string& message)>;

    static constexpr int MAX_NAME_LIMIT = 20;
    static constexpr int MAX_STATUS_MSG_LIMIT = 60;
    static constexpr int MAX_MEMBER_TITLE_LIMIT = 20;
    static constexpr int MAX_CONTACT_INFO_LIMIT = 100;
    static constexpr auto DefaultErrorMsg = "Sorry it didn't work this time - please try again later.";

    DynamoDBService() = delete;

    /// A placeholder until a fetch replaces it; each launch starts with a new one.
    static Ptr<UserProfile>& MyUserProfile();
    /// Of the last fetch.
    static inline LoadingStatus ProfileStatus = LoadingStatus::IDLE;
    static inline Signal<LoadingStatus> OnProfileChanged;

    /// Always calls back, once. The time is in UTC.
    static void GetServerTime(std::function<void(LoadingStatus, DateTime)> callBack);

    /// "No such profile" is a success with a placeholder.
    static void GetUserProfile(ProfileCallback callback, const std::string& facebookId, bool setToMyUserProfile,
                               bool getFromRedis);

    static void UpdateUserProfile(UserProfile& userProfile, UpdateCallback callBack);

    // These send a copy. Only the first three send the display name.
    static void UpdateUserName(const UserProfile& userProfile, UpdateCallback callBack);
    static void UpdateUserDescription(const UserProfile& userProfile, UpdateCallback callBack);
    static void UpdateUserProfilePic(const UserProfile& userProfile, UpdateCallback callBack);
    static void UpdateUserTitle(const UserProfile& userProfile, UpdateCallback callBack);
    static void UpdateUserWearing(const UserProfile& userProfile, UpdateCallback callBack);
    static void UpdateUserContactInfo(const UserProfile& userProfile, UpdateCallback callBack);
    static void UpdateSalesRecord(const UserProfile& userProfile, std::string newBestSalesRecord,
                                  UpdateCallback callBack);
    static void UpdateDeviceUniqueId(const UserProfile& userProfile, UpdateCallback callBack);
    static void UpdateFacebookId(const UserProfile& userProfile, UpdateCallback callBack);
    static void UpdateUserLevel();

    /// Rebuilds the own profile's statistics from the state of the game.
    static Ptr<UserProfile> RefreshMyUserProfile();

    /// A diagnostic call, whose answer is logged.
    static void Test();
};
