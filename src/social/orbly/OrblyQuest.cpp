/*
 * Runs the device's side of the cross-promotion quests: a request packs its conditions into a
 * table, goes out through `Send`, and its answer is merged into the managers before the caller's
 * callback runs. The handshake in `Init2` comes first, for its answer sets the switch that later
 * requests consult and it yields the token they unpack. New lists in that answer lead on to the
 * main thread, where saved submissions are sent again one at a time and the quest states are
 * fetched if wanted. A submission sits on the stored resume list from before it is sent until it
 * is answered.
 */
#include "social/orbly/OrblyQuest.h"

#include "engine/Screen.h"
#include "foundation/sqlite/ISQLiteConnection.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "net/NetworkThreads.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "services/platform/SystemInfo.h"
#include "social/orbly/AppsPriorityManager.h"
#include "social/orbly/GlobalData.h"
#include "social/orbly/OrblyWebService.h"
#include "social/orbly/PlayerStateManager.h"
#include "social/orbly/QuestManager.h"

using Vessa::Net::Datamodel::RequestPriority;
using Vessa::Net::Protocol::JsonResponse;
using Vessa::WebService::Orbly::CrossPromoQuestSystemWebService;

namespace Vessa::Orbly {
namespace {

constexpr auto Platform = "android";
/// Whether the developer's switch file asks the quest server for its beta content.
int IsBeta()
{
    // The server is given a number, 1 or 0, in the "isBeta" argument, not a JSON true or false.
    return GlobalData::IsBeta() ? 1 : 0;
}

using Builder = CrossPromoQuestSystemWebService::Call (CrossPromoQuestSystemWebService::*)(
    const CrossPromoQuestSystemWebService::Conditions&, Vessa::Net::Datamodel::JsonResponseHandler);

/// A request whose transport fails reaches no handler: a submission then stays on the resume list.
void Send(Builder action, const Json& conditions, RequestPriority priority,
          std::function<void(const Json& data)> answered)
{
    // The web service object ends with this call, while the handler keeps its own copy of
    // `answered`, so nothing it needs lives on this stack. `Builder` names the overload taking
    // `Conditions`, which is how a bare `&...::ActionX` argument is resolved among the overloads
    // of that name.
    CrossPromoQuestSystemWebService service;
    const auto request = (service.*action)(
        {conditions}, [answered](const JsonResponse& reply, auto&) { answered(reply.GetJsonData()); });
    request->Commit(priority);
}

/// One transaction of the social database around the merges of an answer.
void InTransaction(const std::function<void()>& merge)
{
    // Without a database the merge still runs, so the managers take the answer in either case;
    // only the transaction is missing.
    if (const auto database = GlobalData::GetDB())
        database->RunInTransaction(merge);
    else
        merge();
}

// What `InitPart2` needs from a handshake, parked between the answer's handler and the main
// thread's turn. It holds one handshake at a time.
struct ReturnObj {
    bool WithQuestState = false;
    std::string Token;
    std::function<void(const std::string&)> cbWithString;
};

ReturnObj& TempObj()
{
    // Allocated on first use and never deleted, so no destructor runs for it while the program
    // shuts down.
    static auto* pending = new ReturnObj;
    return *pending;
}

// The second half of a handshake that brought lists. The saved submissions go first, so that the
// quest states fetched afterwards already reflect them; the caller's callback comes last.
void InitPart2()
{
    AppsPriorityManager::Instance().UpdateLastAppsPriority();
    OrblyQuest::ResubmitQuestStateRecord([] {
        // Copied out of the slot, so a later write to it cannot change the token or callback that
        // `finish` uses.
        const ReturnObj pending = TempObj();
        const auto finish = [pending] {
            if (pending.cbWithString)
                pending.cbWithString(pending.Token);
        };
        // With the promotion switched off `GetQuestState` runs `finish` at once, so the callback
        // is still reached.
        if (pending.WithQuestState)
            OrblyQuest::GetQuestState(pending.Token, finish);
        else
            finish();
    });
}

}

std::string OrblyQuest::Detail::ToToken() const
{
    // Device "abc", user 7, apps "x" and session "s1" give "abc_7_x_s1".
    return fmt::format("{}_{}_{}_{}", device_id, orb_ly_user_id, apps, session);
}

OrblyQuest::Detail OrblyQuest::Detail::FromToken(const std::string& token)
{
    // The parts are told apart by position alone. "a_b_7_x_s1", from a device id holding "_",
    // would read as device "a", user 0 (since "b" is no number), apps "7" and session "x".
    const auto parts = Strings::Split(token, '_');
    Detail detail;
    // Too few parts give an empty detail with user 0 rather than a half-filled one.
    if (parts.size() < 4)
        return detail;
    return {parts[0], TryParseInt(parts[1]).value_or(0), parts[2], parts[3]};
}

bool OrblyQuest::Succeeded(const Json& data)
{
    return TryParseInt(data["success"].ToString()).value_or(0) >= 1;
}

std::string OrblyQuest::Init(const std::string& deviceId, int userId, const std::string& apps,
                             const std::string& session)
{
    // Builds a token without asking the server; unlike `Init2`, it keeps the user number it is
    // given.
    return Detail{deviceId, userId, apps, session}.ToToken();
}

// The user number is not read: the token handed back carries 1. The callback may be empty.
void OrblyQuest::Init2(const std::string& deviceId, int, const std::string& apps, const std::string& session,
                       bool withQuestState, std::function<void(const std::string&)> callback)
{
    // Read once and captured below, so the action sent and the flag set on its answer rest on the
    // same reading.
    const bool registered = GlobalData::HasRegDevice();
    Json conditions = Json::Table();
    // The device facts belong to the first-time action only; the update action declares just the
    // five conditions set after this loop.
    if (!registered)
        for (const auto& [key, value] : std::initializer_list<std::pair<const char*, Json>>{
                 {"device_unique_id", deviceId},
                 {"device_model", SystemInfo::DeviceModel()},
                 {"device_name", SystemInfo::DeviceName()},
                 {"graphics_device_name", SystemInfo::GraphicsDeviceName()},
                 {"graphics_memory_size", SystemInfo::GraphicsMemorySize()},
                 {"operating_system", SystemInfo::OperatingSystem()},
                 {"processor_count", SystemInfo::ProcessorCount()},
                 {"processor_type", SystemInfo::ProcessorType()},
                 {"system_memory_size", SystemInfo::SystemMemorySize()},
                 {"screen_width", Screen::Width()},
                 {"screen_height", Screen::Height()},
                 {"version_name", ""},
                 {"openudid", deviceId},
                 {"macaddress", ""}})
            conditions.Set(key, value);
    conditions.Set("appsLastUpdate", AppsPriorityManager::Instance().LastestUpdate());
    conditions.Set("iqLastUpdate", QuestManager::Instance().InitQuestLastestUpdate());
    conditions.Set("app", apps);
    conditions.Set("platform", Platform);
    conditions.Set("isBeta", IsBeta());
    // An overloaded member has no single type, so both branches are cast to `Builder`, which picks
    // the `Conditions` overload.
    const Builder action = registered
                               ? Builder(&CrossPromoQuestSystemWebService::ActionGetUpdatedCrossPromoDataNew)
                               : Builder(&CrossPromoQuestSystemWebService::ActionGetUpdateCrossPromoDataAtFirstTimeNew);
    // Captured by value: the parameters are references, and the caller's strings may be gone when
    // the answer comes.
    Send(action, conditions, RequestPriority::High, [=](const Json& data) {
        if (data.Contains("app_short_name")) {
            AppsPriorityManager::Instance().SetApp(data["app_short_name"].ToString());
            QuestManager::Instance().ResetInTarList();
        }
        // Every answer starts the rotation over, whether or not it names the own app again.
        AppsPriorityManager::Instance().ResetSortList();
        // Each value is taken when the answer holds it; one it leaves out keeps what the last answer said.
        if (data.Contains("cross_promo_enable"))
            GlobalData::CrossPromoEnable = TryParseInt(data["cross_promo_enable"].ToString()).value_or(0) > 0;
        // An unreadable time keeps the old one, whereas an unreadable value for the switch above
        // or the lift time below counts as 0.
        GlobalData::ServerTime = TryParseInt(data["server_time"].ToString()).value_or(GlobalData::ServerTime);
        if (data.Contains("apps_lift_time_value"))
            GlobalData::SetAppsLiftTimeValue(TryParseInt(data["apps_lift_time_value"].ToString()).value_or(0));
        // Set only once an answer is here. If the first request gets none, the next handshake
        // sends the device facts again.
        if (!registered)
            GlobalData::SetHasRegDevice(true);
        const std::string token = Detail{deviceId, 1, apps, session}.ToToken();
        // Also catches what the callbacks called in here throw; it is logged and goes no further.
        try {
            // Either list alone is enough for the full path. With neither, `InitPart2` is skipped,
            // and with it the resending of saved submissions.
            if (data.Contains("apps_priority") || data.Contains("init_quest")) {
                TempObj() = {withQuestState, token, callback};
                InTransaction([&] {
                    AppsPriorityManager::Instance().Update(data["apps_priority"], false);
                    QuestManager::Instance().UpdateInitQuest(data["init_quest"], false);
                });
                // The own app's id may have come with this list: the quests kept from before are filed again.
                QuestManager::Instance().ResetInTarList();
                // The slot has to be filled before this, for `InitPart2` reads it when the main
                // thread gets to it.
                Net::HandToMainThread([] { InitPart2(); });
            } else if (withQuestState) {
                GetQuestState(token, [callback, token] {
                    if (callback)
                        callback(token);
                });
            } else if (callback) {
                callback(token);
            }
        } catch (const std::exception& error) {
            Log::Error("The cross-promotion handshake failed: {}", error.what());
        }
    });
}

void OrblyQuest::GetQuestState(const std::string& token, Done callback)
{
    if (!GlobalData::CrossPromoEnable) {
        // Switched off, there is nothing to wait for: the callback runs before this method
        // returns.
        if (callback)
            callback();
        return;
    }
    const Detail detail = Detail::FromToken(token);
    Send(&CrossPromoQuestSystemWebService::ActionGetUpdatedQuestState,
         Json::Table({{"deviceId", detail.device_id},
                      {"orbylId", detail.orb_ly_user_id},
                      {"qStateLastUpdate", QuestManager::Instance().QuestStateLastestUpdate()},
                      {"app", AppsPriorityManager::Instance().App()},
                      {"psrLastUpdate", PlayerStateManager::Instance().LastestUpdate()},
                      {"isBeta", IsBeta()}}),
         RequestPriority::Medium, [callback](const Json& data) {
             // Quest and player states are merged in one transaction, and the callback waits until
             // both are in.
             InTransaction([&] {
                 QuestManager::Instance().UpdateQuestStateInThread(data["quest_state_record"], false);
                 PlayerStateManager::Instance().Update(data["player_state_record"], false);
             });
             QuestManager::Instance().ResetQuestHasRead();
             if (callback)
                 callback();
         });
}

// Reports one quest state: 2 claims the reward, any other number reports completion. The promotion
// switch is not consulted here; the methods of this class that call it check it first.
void OrblyQuest::UpdateQuestStateRecord(const std::string& token, int questStateId, int submitState, Answered callback)
{
    const Detail detail = Detail::FromToken(token);
    const Json entry = GlobalData::MakeResumeString(token, questStateId, submitState);
    // Saved before sending, so the entry is already stored if the request fails or the game closes
    // before an answer.
    GlobalData::AddToResumeList(entry);
    Send(submitState == 2 ? Builder(&CrossPromoQuestSystemWebService::ActionRewardQuest)
                          : Builder(&CrossPromoQuestSystemWebService::ActionCompleteQuestNew),
         Json::Table({{"deviceId", detail.device_id},
                      {"orblyUserId", detail.orb_ly_user_id},
                      {"questStateId", questStateId},
                      {"qsLastUpdate", QuestManager::Instance().QuestStateLastestUpdate()},
                      {"isBeta", IsBeta()}}),
         RequestPriority::Medium, [entry, callback](const Json& data) {
             // A refusal leaves the quest states as they are, yet still takes the entry off the
             // resume list.
             const bool success = Succeeded(data);
             if (success && data.Contains("quest_state_record"))
                 QuestManager::Instance().UpdateQuestState(data["quest_state_record"]);
             // Answered, whatever it says: it is not sent again.
             GlobalData::DeleteFromResumeList(entry);
             if (callback)
                 callback(success);
         });
}

// Sends the saved submissions one after another, each from the answer to the one before. The first
// call reads the stored list; later calls are handed what remains. With entries A and B, A is
// sent, its answer sends B, and B's answer runs the callback. An answer that never comes halts the
// chain there.
void OrblyQuest::ResubmitQuestStateRecord(Done callback, std::optional<std::vector<Json>> resumeList)
{
    if (!GlobalData::CrossPromoEnable) {
        if (callback)
            callback();
        return;
    }
    auto list = resumeList ? std::move(*resumeList) : GlobalData::GetQuestStateResumeList();
    if (list.empty()) {
        if (callback)
            callback();
        return;
    }
    // Copied, since erasing the front would leave a reference pointing at the wrong entry.
    const Json entry = list.front();
    list.erase(list.begin());
    // The result is ignored, so a refused entry does not hold up the rest. The lambda is `mutable`
    // to let it move its captured list onward.
    UpdateQuestStateRecord(entry["token"].ToString(), TryParseInt(entry["qsid"].ToString()).value_or(0),
                           TryParseInt(entry["state"].ToString()).value_or(0), [callback, list](bool) mutable {
                               if (list.empty()) {
                                   if (callback)
                                       callback();
                               } else {
                                   ResubmitQuestStateRecord(callback, std::move(list));
                               }
                           });
}

// Accepting is not put on the resume list: without an answer nothing is stored and the callback
// stays silent.
void OrblyQuest::AcceptCrossPromoQuest(const std::string& token, int questId, Answered callback)
{
    if (!GlobalData::CrossPromoEnable) {
        if (callback)
            callback(false);
        return;
    }
    Send(&CrossPromoQuestSystemWebService::ActionAcceptQuestNew,
         Json::Table({{"deviceId", Detail::FromToken(token).device_id},
                      {"orblyUserId", 1},
                      {"initialQuestId", questId},
                      {"qsLastUpdate", QuestManager::Instance().QuestStateLastestUpdate()},
                      {"isBeta", IsBeta()}}),
         RequestPriority::Medium, [callback](const Json& data) {
             const bool success = Succeeded(data);
             if (success && data.Contains("quest_state_record"))
                 QuestManager::Instance().UpdateQuestState(data["quest_state_record"]);
             if (callback)
                 callback(success);
         });
}

void OrblyQuest::FinishCrossPromoQuest(const std::string& token, int questId, Answered callback)
{
    // The server wants the id of the player's quest state, not of the quest. No accepted state
    // gives no positive id, and the callback then gets false without a request.
    const int stateId = QuestManager::Instance().GetAcceptedQuestStateIdByInitialQuestId(questId);
    if (GlobalData::CrossPromoEnable && stateId > 0)
        return UpdateQuestStateRecord(token, stateId, 1, std::move(callback));
    if (callback)
        callback(false);
}

void OrblyQuest::RewardCrossPromoQuest(const std::string& token, int questId, Answered callback)
{
    // Looks for a completed state, so a quest that is merely accepted cannot be claimed through
    // here.
    const int stateId = QuestManager::Instance().GetCompletedQuestStateIdByInitialQuestId(questId);
    if (GlobalData::CrossPromoEnable && stateId > 0)
        return UpdateQuestStateRecord(token, stateId, 2, std::move(callback));
    if (callback)
        callback(false);
}

void OrblyQuest::RewardQuest2(const std::string& token, int questStateId, Answered callback)
{
    // For callers that already hold the quest state's id; no local lookup is made.
    if (GlobalData::CrossPromoEnable)
        return UpdateQuestStateRecord(token, questStateId, 2, std::move(callback));
    if (callback)
        callback(false);
}

void OrblyQuest::FinishEvent(const std::string& token, EventState eventState, int eventValue, Answered callback)
{
    if (!GlobalData::CrossPromoEnable) {
        if (callback)
            callback(false);
        return;
    }
    // The device and user come from the token, but "apps" is the own app's id from the priority
    // manager, not the token's app list. `EVENT_LEVEL_UP` goes out as 1.
    const Detail detail = Detail::FromToken(token);
    Send(&CrossPromoQuestSystemWebService::ActionFinishEvent,
         Json::Table({{"deviceId", detail.device_id},
                      {"orblyUserId", detail.orb_ly_user_id},
                      {"apps", AppsPriorityManager::Instance().AppId()},
                      {"eventId", static_cast<int>(eventState)},
                      {"event_value", eventValue},
                      {"psrLastUpdate", PlayerStateManager::Instance().LastestUpdate()},
                      {"isBeta", IsBeta()}}),
         RequestPriority::Medium, [callback](const Json& data) {
             const bool success = Succeeded(data);
             if (success && data.Contains("player_state_record"))
                 PlayerStateManager::Instance().Update(data["player_state_record"], false);
             if (callback)
                 callback(success);
         });
}

void OrblyQuest::ResetCrossPromoQuest(const std::string& token, Done callback)
{
    if (!GlobalData::CrossPromoEnable) {
        if (callback)
            callback();
        return;
    }
    const Detail detail = Detail::FromToken(token);
    Send(&CrossPromoQuestSystemWebService::ActionResetCrossPromoQuestForClient,
         Json::Table({{"deviceId", detail.device_id}, {"orbylId", detail.orb_ly_user_id}, {"isBeta", IsBeta()}}),
         RequestPriority::Medium, [callback](const Json&) {
             // Any answer clears the local data, for its content is not looked at; without an
             // answer everything stays.
             QuestManager::Instance().ResetAllData();
             PlayerStateManager::Instance().ResetAllData();
             GlobalData::ResetCrossPromoData();
             if (callback)
                 callback();
         });
}

}
