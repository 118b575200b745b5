/*
 * Fetches and sends player profiles through the social web service, and keeps the player's own
 * profile in one process-wide slot beside a load status and a change event. A fetch builds an
 * identity table, turns the reply into a profile, may put it in that slot and finishes by
 * publishing the status. The narrower updates clone the profile they are given, adjust the clone
 * and end in UpdateUserProfile, which does the sending. Results come back through callbacks. While
 * the social feature is off, fetches and updates send nothing and leave the callback uncalled.
 */
#include "social/DynamoDBService.h"

#include "controller/GameController.h"
#include "data/catalogue/Character.h"
#include "data/contests/Contest.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "device/Device.h"
#include "engine/scene/Frame.h"
#include "features/contests/ContestService.h"
#include "foundation/io/BuildPlatform.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sqlite/TableQuery.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/ObservableList.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "services/analytics/StatisticsService.h"
#include "services/platform/VessaApplicationDetails.h"
#include "social/SocialWebService.h"
#include "social/UserProfile.h"
#include "world/FurnitureService.h"

using namespace Vessa::Net::Datamodel;
using Vessa::Net::Protocol::JsonResponse;
using Vessa::WebService::Social::SocialWebService;

namespace {
std::string GameName()
{
    return VessaApplicationDetails::CurrentDetails()->AppCode;
}
std::string GameVersion()
{
    return VessaApplicationDetails::CurrentDetails()->ApplicationVersion;
}
std::string PlatformName()
{
    return EnumName(Vessa::BuildPlatform::GetCurrentPlatform());
}

// Installs the error handler before committing, so a request cannot fail without one. Each error
// is logged here first, and `onFailure` then gets the whole list once, so it need not log them
// again.
void CommitTimed(const Ptr<DataModelRequest>& request, std::function<void(const std::vector<Error>&)> onFailure)
{
    request->SetTimeOut = true;
    request->ErrorHandler = [onFailure = std::move(onFailure)](const std::vector<Error>& errors) {
        for (const Error& error : errors)
            Log::Error("{}", FullText(error));
        onFailure(errors);
    };
    request->Commit(RequestPriority::High);
}

Json Identity(const OptionalText& userId, const std::string& facebookId)
{
    Json parms = Json::Table({{"gameName", GameName()},
                              {"userId", userId},
                              {"deviceUniqueId", Device::Id()},
                              {"facebookId", facebookId},
                              {"updateTime", Clock::UtcNow().ToString()},
                              {"gameVersion", GameVersion()},
                              {"platform", PlatformName()}});
    // Without a user id the key is taken out altogether, so the request does not carry an empty
    // entry for it.
    if (!userId)
        parms.Remove("userId");
    return parms;
}

// Two device ids go out: deviceUniqueId is the one held in the profile, currentUsingDevice is the
// device running now. They differ when the profile was last tied to another device. The wearing
// lists are flattened to comma-separated text, so "a" and "b" become "a,b".
Json UpdateOf(const UserProfile& profile)
{
    return Json::Table({{"gameName", GameName()},
                        {"userId", profile.user_id},
                        {"userName", profile.user_display_name},
                        {"userLevel", profile.user_level},
                        {"statusMessage", profile.status_message},
                        {"contactInfo", profile.contact_info},
                        {"profilePictureUrl", profile.profile_picture_url},
                        {"clubPosition", profile.club_position},
                        {"clubTitle", profile.club_title},
                        {"wearingList", Strings::Join(",", profile.wearing_list)},
                        {"wearingAssetIdList", Strings::Join(",", profile.wearing_assetid_list)},
                        {"faceAnimationAssetPath", profile.face_animation_asset_path},
                        {"bodyAnimationAssetPath", profile.body_animation_asset_path},
                        {"platform", PlatformName()},
                        {"gameVersion", GameVersion()},
                        {"facebookId", profile.facebook_id},
                        {"deviceUniqueId", profile.device_unique_id},
                        {"firstInstallDate", profile.first_install_date},
                        {"bestSalesRecord", profile.best_sales_record},
                        {"bestFashionRanking", profile.best_fashion_ranking},
                        {"bestBoutiqueRanking", profile.best_boutique_ranking},
                        {"bestMakeupRanking", profile.best_makeup_ranking},
                        {"bestDailyRanking", profile.best_daily_ranking},
                        {"challengesScore", profile.challenges_score},
                        {"staffOwned", profile.staff_owned},
                        {"vipLevel", profile.vip_level},
                        {"vipPoint", profile.vip_point},
                        {"currentUsingDevice", Device::Id()}});
}

// Blanks the name on a clone, so the caller's profile keeps its own and the update goes out with
// an empty userName.
Ptr<UserProfile> Nameless(const UserProfile& profile)
{
    auto copy = profile.Clone();
    copy->user_display_name.clear();
    return copy;
}

void FinishFetch(LoadingStatus status, const Ptr<UserProfile>& profile,
                 const DynamoDBService::ProfileCallback& callback)
{
    // The status is stored before the event is raised, so a listener that reads ProfileStatus sees
    // the new value. The callback comes last and may be empty.
    DynamoDBService::ProfileStatus = status;
    DynamoDBService::OnProfileChanged.Raise(status);
    if (callback)
        callback(status, profile);
}

// Works out the best rank of each contest kind and the average score over the player's contests,
// and writes them into the profile as text. The old texts are overwritten, not compared with, so
// the results depend only on the current contest dictionary.
void FillContestRecords(UserProfile& profile)
{
    struct Record {
        bool (DB::Contest::*IsOfKind)() const;
        std::string& Field;
        int Best = 0;
    };
    // Each record ties a contest test to a reference into the profile, so another kind needs just
    // one more row here.
    Record records[] = {{&DB::Contest::IsFashionContest, profile.best_fashion_ranking},
                        {&DB::Contest::IsBoutiqueContest, profile.best_boutique_ranking},
                        {&DB::Contest::IsMakeupContest, profile.best_makeup_ranking},
                        {&DB::Contest::IsDailyContest, profile.best_daily_ranking}};
    int totalScore = 0;
    int scored = 0;
    const auto contests = GameController::Instance()->ContestService;
    for (const auto& [contestId, result] : contests->UserContestDictionary()) {
        const auto contest = contests->GetContest(contestId);
        const int rank = result->Ranking;
        // Contests that are no longer found and negative ranks count towards nothing. A rank of 0
        // passes, so it enters the average but cannot become a best rank.
        if (!contest || rank < 0)
            continue;
        totalScore += Korrin::Services::ContestService::GetScore(rank, result->TotalUser, contest->BasePercent);
        ++scored;
        // The lowest positive rank wins, and a Best of 0 means none so far. Fashion ranks 5, 0 and
        // 3 set Best to 5, leave it, then lower it to 3. With no ranked contest the profile gets
        // "0".
        for (Record& record : records)
            if (rank > 0 && std::invoke(record.IsOfKind, *contest) && (record.Best == 0 || rank < record.Best))
                record.Best = rank;
    }
    for (const Record& record : records)
        record.Field = std::to_string(record.Best);
    // Integer division drops the fraction: scores adding up to 145 over 2 contests give 72. The
    // test for zero avoids a division by zero for a player without scored contests.
    profile.challenges_score = std::to_string(scored == 0 ? 0 : totalScore / scored);
}

/// Without the player's own character.
int StaffOwned(UserDataService& player)
{
    // An owned character counts when the catalogue has an entry with the same id whose type is
    // "staff".
    const auto isStaff = [&](const Ptr<DB::UserCharacter>& owned) {
        return std::ranges::any_of(player.CharacterList(), [&](const Ptr<DB::Character>& character) {
            return character->CharacterId == owned->CharacterId && character->CharacterType == "staff";
        });
    };
    // The player's own character is among the matches, so 4 matches mean 3 staff.
    return static_cast<int>(std::ranges::count_if(player.UserCharacterList(), isStaff)) - 1;
}

/// The profile is the player's of the run that fetched it; the next launch in the process, which may open another save
/// or sign in as someone else, starts with a blank one as a new process would.
Ptr<UserProfile>& OwnProfile()
{
    static Ptr<UserProfile> profile;
    return profile;
}

// Profile and status are reset together; otherwise the next launch could read a finished status
// beside a blank profile.
const FrameHook forgetAtShutdown(FramePhase::Shutdown, [] {
    OwnProfile() = nullptr;
    DynamoDBService::ProfileStatus = LoadingStatus::IDLE;
});

}

// Returns the slot itself, so assigning to the result replaces the player's profile. An empty slot
// is filled with a blank profile first, so the pointer is not null when this returns.
Ptr<UserProfile>& DynamoDBService::MyUserProfile()
{
    Ptr<UserProfile>& profile = OwnProfile();
    if (!profile)
        profile = New<UserProfile>();
    return profile;
}

void DynamoDBService::GetUserProfile(ProfileCallback callback, const std::string& facebookId, bool setToMyUserProfile,
                                     bool getFromRedis)
{
    if (!GameController::Instance()->IsSocialFeatureEnabled)
        return;
    // Only the status changes here; the change event is raised when the fetch ends.
    ProfileStatus = LoadingStatus::LOADING;
    // A real social login takes precedence over the user id. With a known user id, a facebookId of
    // "none" or empty asks by that id, while a facebookId of "abc" leaves the userId key out.
    const bool asksByUserId = !UserProfile::UserId().empty() && (facebookId.empty() || facebookId == "none");
    Json parms = Identity(asksByUserId ? OptionalText(UserProfile::UserId()) : OptionalText(), facebookId);
    parms.Set("getFromRedis", getFromRedis ? "True" : "False");

    const auto request = SocialWebService().ActionGetUserProfile_1(parms, [=](const JsonResponse& reply, auto&) {
        const Json& table = reply.GetJsonData();
        // A null reply, or one holding "failure", still ends as SUCCESS, with a blank profile in
        // place of the player's data.
        const auto profile = table.IsNull() || table.Contains("failure") ? New<UserProfile>() : New<UserProfile>(table);
        // The fetched profile may be someone else's, so it replaces the player's own only when its
        // user id or its device id matches.
        if (setToMyUserProfile &&
            (profile->user_id == UserProfile::UserId() || profile->device_unique_id == Device::Id())) {
            MyUserProfile() = profile;
            // A user id is adopted only when none is known yet; one already set is not overwritten
            // by a reply.
            if (UserProfile::UserId().empty())
                UserProfile::SetUserId(profile->user_id);
        }
        FinishFetch(LoadingStatus::SUCCESS, profile, callback);
    });
    // On failure the callback receives the player's own profile as it stands, even if another
    // player's was asked for.
    CommitTimed(request, [callback](const std::vector<Error>& errors) {
        Korrin::Services::StatisticsService::Instance()->LogSocialErrorMsg("GetUserProfile", errors);
        FinishFetch(LoadingStatus::FAIL, MyUserProfile(), callback);
    });
}

void DynamoDBService::UpdateUserProfile(UserProfile& userProfile, UpdateCallback callBack)
{
    // This comes before the feature check, so the stored profile's figures are brought up to date
    // even when nothing is sent.
    if (MyUserProfile() && MyUserProfile()->user_id == userProfile.user_id)
        RefreshMyUserProfile();
    if (!GameController::Instance()->IsSocialFeatureEnabled)
        return;
    // Writes "none" into the caller's own object wherever one of these texts is empty. That is why
    // the update methods below pass a clone.
    for (std::string* text : {&userProfile.status_message, &userProfile.contact_info, &userProfile.club_title})
        if (text->empty())
            *text = "none";

    const auto request = SocialWebService().ActionUpdateUserProfile_1(
        UpdateOf(userProfile), [callBack](const JsonResponse& reply, auto&) {
            const Json& table = reply.GetJsonData();
            // The last member of the reply decides: its key is the status and its value the
            // message. A last member "failure" with "x" gives FAIL and "x"; a key without "fail"
            // in it, in either case, gives SUCCESS. So does an empty table, through the blank
            // member.
            const auto [status, message] = table.Count() > 0 ? table.Members().back() : Json::Member();
            if (callBack)
                callBack(Strings::ContainsIgnoreCase(status, "fail") ? LoadingStatus::FAIL : LoadingStatus::SUCCESS,
                         message.ToString());
        });
    CommitTimed(request, [callBack](const std::vector<Error>& errors) {
        // Without a callback the failure is not sent to statistics; CommitTimed has already logged
        // it.
        if (!callBack)
            return;
        Korrin::Services::StatisticsService::Instance()->LogSocialErrorMsg("UpdateUserProfile", errors);
        callBack(LoadingStatus::FAIL, DefaultErrorMsg);
    });
}

void DynamoDBService::UpdateUserName(const UserProfile& userProfile, UpdateCallback callBack)
{
    // The temporary clone lives until the call returns. That is long enough, because the request's
    // table is built from it before then and the reply handlers do not hold the profile.
    UpdateUserProfile(*userProfile.Clone(), std::move(callBack));
}

void DynamoDBService::UpdateUserDescription(const UserProfile& userProfile, UpdateCallback callBack)
{
    UpdateUserProfile(*userProfile.Clone(), std::move(callBack));
}

void DynamoDBService::UpdateUserProfilePic(const UserProfile& userProfile, UpdateCallback callBack)
{
    UpdateUserProfile(*userProfile.Clone(), std::move(callBack));
}

void DynamoDBService::UpdateUserTitle(const UserProfile& userProfile, UpdateCallback callBack)
{
    UpdateUserProfile(*Nameless(userProfile), std::move(callBack));
}

void DynamoDBService::UpdateUserWearing(const UserProfile& userProfile, UpdateCallback callBack)
{
    UpdateUserProfile(*Nameless(userProfile), std::move(callBack));
}

void DynamoDBService::UpdateUserContactInfo(const UserProfile& userProfile, UpdateCallback callBack)
{
    UpdateUserProfile(*Nameless(userProfile), std::move(callBack));
}

void DynamoDBService::UpdateSalesRecord(const UserProfile& userProfile, std::string newBestSalesRecord,
                                        UpdateCallback callBack)
{
    const auto copy = Nameless(userProfile);
    // Only the copy gets the new record; the caller's profile keeps the old one.
    copy->best_sales_record = std::move(newBestSalesRecord);
    UpdateUserProfile(*copy, std::move(callBack));
}

void DynamoDBService::UpdateDeviceUniqueId(const UserProfile& userProfile, UpdateCallback callBack)
{
    const auto copy = Nameless(userProfile);
    // Ties the profile to the device running now, whichever one it named before.
    copy->device_unique_id = Device::Id();
    UpdateUserProfile(*copy, std::move(callBack));
}

void DynamoDBService::UpdateFacebookId(const UserProfile& userProfile, UpdateCallback callBack)
{
    const auto copy = userProfile.Clone();
    // The earlier device id has to be saved before the next call, which replaces it with this
    // device's id. That call also blanks the name.
    if (copy->facebook_id != "none")
        copy->old_device_unique_id = copy->device_unique_id;
    UpdateDeviceUniqueId(*copy, std::move(callBack));
}

void DynamoDBService::UpdateUserLevel()
{
    // "none" and "UserId" stand for a profile without a real id, for which nothing is sent. The
    // level goes out as the profile holds it, and no callback is told of the outcome.
    if (const std::string& id = MyUserProfile()->user_id; id != "none" && id != "UserId")
        UpdateUserProfile(*Nameless(*MyUserProfile()), nullptr);
}

// Recomputes the derived figures in place, so everyone holding this profile object sees them. It
// sends nothing.
Ptr<UserProfile> DynamoDBService::RefreshMyUserProfile()
{
    const Ptr<UserProfile> profile = MyUserProfile();
    if (!profile)
        return nullptr;
    // A known install date is kept. Otherwise the one in the preferences is used, or today when
    // there is none, written day first: 5 March 2024 becomes "05/03/2024".
    if (profile->first_install_date.empty() || profile->first_install_date == "none") {
        const auto installed = Vessa::IO::Preferences::Instance()->ApplicationPreferences().FirstInstalledDateTime();
        profile->first_install_date = installed.value_or(Clock::Now()).ToString("dd/MM/yyyy");
    }
    profile->best_sales_record = std::to_string(Korrin::Services::FurnitureService::GetBestMonthlySales());
    FillContestRecords(*profile);

    const auto player = UserDataService::Instance();
    profile->staff_owned = std::to_string(StaffOwned(*player));
    profile->vip_point = std::to_string(player->UserData()->UserVIP_Pt);
    profile->vip_level = std::to_string(player->UserData()->UserVIP_Level);
    return profile;
}

// Sends a test action with the identity fields and several blank ones, and logs each member of the
// reply.
void DynamoDBService::Test()
{
    Json str = Identity("", "");
    for (const char* key :
         {"clubName", "startDate", "bestRanking", "challengesScore", "staffOwned", "questComplete", "bestSalesRecord"})
        str.Set(key, "");
    const auto request = SocialWebService().ActionTest(str, [](const JsonResponse& reply, auto&) {
        std::string text = "GetUserProfile Finish";
        if (reply.GetJsonData().IsTable())
            for (const auto& [key, value] : reply.GetJsonData().Members())
                text += fmt::format("{0}::{1}\n", key, value.ToString());
        Log::Warning("{}", text);
    });
    // Sets the status without raising the change event, so listeners are not told.
    CommitTimed(request, [](const std::vector<Error>&) { ProfileStatus = LoadingStatus::FAIL; });
}
