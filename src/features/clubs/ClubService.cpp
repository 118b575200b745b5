/*
 * Answers the club calls of the panels and keeps the cool-down between withdrawing a join request
 * and asking again. The lookups and the create, join, reject, leave and update calls reply with a
 * fixed result before they return, so callers must have their own state ready beforehand.
 * MakeLeader is different: it commits a web request and answers later from one of two handlers.
 * Methods that return a string return an empty one.
 */
#include "features/clubs/ClubService.h"

#include "controller/GameController.h"
#include "data/economy/GeneralConfig.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/io/BuildPlatform.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/formats/Json.h"
#include "runtime/text/Parse.h"
#include "services/analytics/StatisticsService.h"
#include "services/platform/VessaApplicationDetails.h"
#include "social/SocialWebService.h"
#include "social/UserProfile.h"
#include "ui/framework/interaction/AlertFactory.h"

using Vessa::Net::Datamodel::RequestPriority;
using Vessa::Net::Protocol::JsonResponse;
using Vessa::WebService::Social::SocialWebService;

// A Factory that is set supplies the service instead of this class, so another implementation can
// be put in without touching the callers.
Ptr<ClubService> ClubService::Create()
{
    return Factory ? Factory() : New<ClubService>();
}

Ptr<Corvane::Bindwell::Plugins::UserInteraction::Alert> ClubService::NoConnectionAlert()
{
    return AlertFactory::CreateCustomAlert("FASHION CLUB", "Please Check Internet Connection");
}

void ClubService::SaveClubId(const std::string& clubId)
{
    UserConfigService::Instance()->SetString(UserConfigKey::CLUB_ID, clubId);
}

void ClubService::SaveClubId()
{
    SaveClubId(MyClubInfo->ClubId);
}

// The values passed in are not read; the result is a blank club.
Ptr<ClubInfo> ClubService::GetClubInfo(const std::map<std::string, std::string>&)
{
    return New<ClubInfo>();
}

// Asks whether the cool-down of this club is over and updates its CancelJoinClub flag to match. A
// club that was never withdrawn from has no entry and passes with its flag untouched. `gameTime`
// must come from the same clock as UserDataService's GameTime, which CancelJoinClub stores.
bool ClubService::CanRequestJoinClub(ClubInfo& clubInfo, float gameTime)
{
    const auto found = JoinClubTimeLimit.find(clubInfo.ClubId);
    if (found == JoinClubTimeLimit.end())
        return true;
    const auto coolDown = GameController::Instance()->UserDataService->GetGeneralConfigValue(
        DB::GeneralConfigType::LastRequestJoinClubTime);
    // With a cool-down of 60 and a withdrawal at 100, a call at 150 is refused and one at 160
    // passes. Passing erases the entry, so later calls return early.
    if (gameTime - found->second >= static_cast<float>(ParseInt(coolDown))) {
        JoinClubTimeLimit.erase(found);
        clubInfo.CancelJoinClub = false;
        return true;
    }
    clubInfo.CancelJoinClub = true;
    return false;
}

void ClubService::CancelJoinClub(ClubInfo& clubInfo)
{
    clubInfo.CancelJoinClub = true;
    // A second withdrawal starts the cool-down again.
    JoinClubTimeLimit[clubInfo.ClubId] = GameController::Instance()->UserDataService->GameTime();
}

void ClubService::Init(const Ptr<UserProfile>& profile, ClubStatusDelegate callback)
{
    GetMyClub(profile, std::move(callback));
}

// Reports NOCLUB whatever the profile; Init relies on this for its callback.
std::string ClubService::GetMyClub(const Ptr<UserProfile>&, ClubStatusDelegate callback)
{
    if (callback)
        callback(Status::NOCLUB);
    return {};
}

// The club server lists no club: it says so at once, or the search would show its loading for ever.
void ClubService::GetClubByName(const std::string&, ClubsCallback callback)
{
    if (callback)
        callback(LoadingStatus::EMPTY, {});
}

// The empty list makes the info panel show its attention alert and close.
void ClubService::GetClubById(const std::string&, ClubsCallback callback)
{
    if (callback)
        callback(LoadingStatus::EMPTY, {});
}

// The info panel counts EMPTY as loaded, so it shows no members rather than an error.
void ClubService::GetClubMemberByClubId(const std::string&, ProfilesCallback callback)
{
    if (callback)
        callback(LoadingStatus::EMPTY, {});
}

void ClubService::GetClubRequestByClubId(const std::string&, ProfilesCallback callback)
{
    if (callback)
        callback(LoadingStatus::EMPTY, {});
}

std::string ClubService::CreateClub(const Ptr<UserProfile>&, const std::string&, MessageCallback callback)
{
    Log::Warning("create club!!!");
    if (callback)
        callback(LoadingStatus::FAIL, "");
    return {};
}

std::string ClubService::RequestJoinClub(const Ptr<UserProfile>& profile, const Ptr<ClubInfo>&,
                                         ProfileMessageCallback callback)
{
    // ClubJoinRequests::Send takes this as a refusal: the noted request is removed and "failure"
    // is the text passed on to the alert.
    if (callback)
        callback(LoadingStatus::FAIL, profile, "failure");
    return {};
}

std::string ClubService::JoinClub(const Ptr<UserProfile>& profile, ProfileMessageCallback callback)
{
    if (callback)
        callback(LoadingStatus::FAIL, profile, "fail");
    return {};
}

std::string ClubService::RejectJoinClub(const Ptr<UserProfile>& profile, const Ptr<ClubInfo>&, ProfileCallback callback)
{
    // Withdrawing still completes on this FAIL, because ClubJoinRequests::Withdraw does not look
    // at the status.
    if (callback)
        callback(LoadingStatus::FAIL, profile);
    return {};
}

void ClubService::LeaveClub(const Ptr<UserProfile>& profile, ProfileCallback callback)
{
    Log::Warning("leave club!!!");
    // On this answer the info panel shows NoConnectionAlert and skips its statistics and chat
    // notices.
    if (callback)
        callback(LoadingStatus::FAIL, profile);
}

void ClubService::UpdateClubInfo(const Ptr<ClubInfo>& clubInfo, ClubCallback callback)
{
    // The club handed back is the same object that was passed in.
    if (callback)
        callback(LoadingStatus::FAIL, clubInfo);
}

// `leader` is the player giving up the role and `member` the one receiving it. Both pointers are
// read at once, so neither may be null; the callback may be empty.
void ClubService::MakeLeader(const Ptr<UserProfile>& leader, const Ptr<UserProfile>& member, MessageCallback callback)
{
    const auto details = VessaApplicationDetails::CurrentDetails();
    // The two positions are those after the change, which is why the present leader is sent as
    // "member".
    const Json parms = Json::Table({{"gameName", details->AppCode},
                                    {"leaderUserId", leader->user_id},
                                    {"memberUserId", member->user_id},
                                    {"leaderClubPosition", "member"},
                                    {"memberClubPosition", "Leader"},
                                    {"platform", EnumName(Vessa::BuildPlatform::GetCurrentPlatform())},
                                    {"gameVersion", details->ApplicationVersion}});
    const auto request =
        SocialWebService().ActionChangeClubPosition_1(parms, [callback](const JsonResponse& reply, auto&) {
            if (!callback)
                return;
            // One answer, one call: the server's "success" text, or the failure whatever else it holds.
            const Json& table = reply.GetJsonData();
            // A reply that is not a table, lacks "success" or holds null there counts as a
            // failure, so the callback gets one answer in every case.
            const Json* success = table.IsTable() ? table.Find("success") : nullptr;
            if (success && !success->IsNull())
                callback(LoadingStatus::SUCCESS, success->ToString());
            else
                callback(LoadingStatus::FAIL, FailureText);
        });
    request->SetTimeOut = true;
    // The caller hears of the failure first, as one fixed text; the separate error messages go to
    // the log and the statistics.
    request->ErrorHandler = [callback](const std::vector<Error>& errors) {
        if (callback)
            callback(LoadingStatus::FAIL, FailureText);
        std::vector<std::string> texts;
        for (const Error& error : errors) {
            Log::Error("{}", FullText(error));
            texts.push_back(error.Message());
        }
        // The texts are captured by value, since the queued call runs after this handler and its
        // error list are gone.
        Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(
            [texts] { Korrin::Services::StatisticsService::Instance()->LogSocialErrorMsg("MakeLeader", texts); });
    };
    // Committed last, once the timeout and the error handler are in place.
    request->Commit(RequestPriority::High);
}

void ClubService::GetClubChatHistory(const std::string&, HistoryCallback callback)
{
    // Even with FAIL the caller receives the history held so far, not an empty one made for the
    // answer.
    if (callback)
        callback(LoadingStatus::FAIL, History.Get());
}
