/*
 * Runs the exchange with the social server in a chain of steps. InitLoopEvent asks for events and
 * schedules, OnEvents applies them and RankStep asks for the ranks. OnRanks applies those,
 * ConfirmResets reports resets if the table spoke of any, and Finish marks the system ready and
 * releases the callback. GetUserRankFromServer enters the same chain at RankStep. The player's
 * actions stand apart from it and share Send, which turns a failed request into an empty answer.
 * Handlers and workers hold a reference to the system, so it lives until they are done.
 */
#include "social/loopevent/LoopEventSystem.h"

#include "foundation/config/PlatformInfo.h"
#include "foundation/threading/ThreadService.h"
#include "net/NetworkThreads.h"
#include "runtime/Log.h"
#include "runtime/formats/Encodings.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "services/platform/SystemInfo.h"
#include "social/loopevent/EventScheduleSystemWebService.h"
#include "social/loopevent/EventSystemWebService.h"

using Vessa::Net::Datamodel::RequestPriority;
using Vessa::Net::Protocol::JsonResponse;
using Vessa::Threading::ThreadService;
using Vessa::WebService::Orbly::EventScheduleSystemWebService;
using Vessa::WebService::Orbly::EventSystemWebService;

namespace Vessa::Orbly::LoopEvent {
namespace {

// Allocated once and never freed, so the slot still exists for code that runs while the program's
// statics are being destroyed. The lock below is kept the same way.
Ptr<LoopEventSystem>& TheInstance()
{
    static auto* instance = new Ptr<LoopEventSystem>;
    return *instance;
}

// Guards only the slot that holds the instance. The state inside a system has its own lock.
std::mutex& InstanceLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

std::string PlatformName()
{
    return EnumName(VessaPlatform::GetCurrentPlatform());
}

// Only a number above 0 is a success: "1" passes, while "0", "-1" and text that is no number do
// not.
bool Succeeded(const Json& data)
{
    return TryParseInt(data["success"].ToString()).value_or(0) > 0;
}

/// None when a line cannot be read: the answer is then a failure, whatever it says of itself.
std::optional<std::vector<Ptr<RankingInfo>>> RankingsOf(const Json& data)
{
    // Entries that are not tables are passed over without failing the answer. Only an Error thrown
    // while a RankingInfo is built does that, and the lines read before it are then dropped too.
    std::vector<Ptr<RankingInfo>> rankings;
    try {
        if (data["data"].IsList())
            for (const Json& entry : data["data"].Items())
                if (entry.IsTable())
                    rankings.push_back(New<RankingInfo>(entry));
    } catch (const Error& error) {
        Log::Warning("An event's ranking could not be read: {}", error.what());
        return std::nullopt;
    }
    return rankings;
}

/// Tells the caller of a ranking's answer, which fails when a line of it does.
void AnswerRankings(const std::function<void(bool, std::vector<Ptr<RankingInfo>>)>& callback, const Json& data)
{
    if (!callback)
        return;
    auto rankings = RankingsOf(data);
    // Moving the list out leaves the optional engaged, so the result does not depend on which
    // argument is evaluated first. An answer that was readable but not successful still hands over
    // its list, along with false.
    callback(rankings && Succeeded(data), rankings ? std::move(*rankings) : std::vector<Ptr<RankingInfo>>{});
}

// Anything but a table with entries becomes "{}", so the server gets an object's text even when
// the caller passes a null.
std::string AsObjectText(const Json& map)
{
    return map.IsTable() && map.Count() > 0 ? map.Serialize() : "{}";
}

}

// The manager takes _lock in its own constructor, to load the tables. Members are built in the
// order of their declaration, so _lock must stay declared before _manager.
LoopEventSystem::LoopEventSystem(std::string app, std::string version)
    : _appid(std::move(app)), _nowVersion(std::move(version)), _manager(New<LoopEventManager>(_lock)),
      _startTick(Clock::Now())
{
}

Ptr<LoopEventSystem> LoopEventSystem::Instantiate(const std::string& app, const std::string& version)
{
    // Built before the instance lock is taken, so that Instance does not wait on another thread
    // while the tables load.
    auto system = New<LoopEventSystem>(app, version);
    std::lock_guard lock(InstanceLock());
    TheInstance() = system;
    return system;
}

Ptr<LoopEventSystem> LoopEventSystem::Instance()
{
    std::lock_guard lock(InstanceLock());
    if (!TheInstance())
        throw StateError("LoopEventSystem is not instantiated");
    return TheInstance();
}

// Returns a copy made under the lock, since the answers to requests may rewrite the field. The two
// getters below do the same.
std::string LoopEventSystem::UserId() const
{
    std::lock_guard guard(_lock);
    return _userId;
}

std::string LoopEventSystem::UserName() const
{
    std::lock_guard guard(_lock);
    return _userName;
}

std::string LoopEventSystem::UserProfilePic() const
{
    std::lock_guard guard(_lock);
    return _userProfile;
}

// Becomes true at the first Finish, and nothing here sets it back, so it stays true during a later
// refresh.
bool LoopEventSystem::IsReady() const
{
    std::lock_guard guard(_lock);
    return _eventReady;
}

// Adds the time passed on the local clock since the server's time was taken: if the server said
// 12:00 when the local clock showed 8:00, then at 8:05 this gives 12:05. Until an answer has
// brought a time, it counts on from a default DateTime.
DateTime LoopEventSystem::NowServerTime() const
{
    std::lock_guard guard(_lock);
    return _serverDateTime + (Clock::Now() - _startTick);
}

void LoopEventSystem::TakeServerTime(const Json& data)
{
    // A time that cannot be read leaves the old pair in force. Both fields change under one lock,
    // because a new server time with an old tick would give a wrong clock.
    if (const auto time = DateTime::TryParse(data["server_time"].ToString())) {
        std::lock_guard guard(_lock);
        _serverDateTime = *time;
        _startTick = Clock::Now();
    }
}

void LoopEventSystem::InitLoopEvent(Action callback)
{
    {
        // There is one slot for the callback, so a later call replaces one that is still waiting.
        // It is filled before the commit so that it is in place when the answer comes.
        std::lock_guard guard(_lock);
        _initCallBack = std::move(callback);
    }
    // Sends the highest last_update held for events and for schedules, each 0 when nothing is
    // stored.
    const auto request = EventScheduleSystemWebService().ActionGetEvent(
        _appid, PlatformName(), _manager->EventInfoLastUpdate(), _manager->EventScheduleLastUpdate(),
        [self = Self(this)](const JsonResponse& reply, auto&) { self->OnEvents(reply); });
    request->Commit(RequestPriority::Medium);
}

void LoopEventSystem::OnEvents(const JsonResponse& reply)
{
    const Json& data = reply.GetJsonData();
    TakeServerTime(data);
    // One of the two tables is enough to go on: the other then fails Apply's check for lists and
    // changes nothing.
    if (!data.Contains("event_info") && !data.Contains("event_sch"))
        return;
    // The first rows are applied at once and the whole tables on a worker. That worker meets the
    // first rows again, finds them in the maps and updates them. The events go before the
    // schedules, and both before the list is built, because the list joins the two.
    _manager->UpdateEventInfo(data["event_info"], true);
    _manager->UpdateEventSch(data["event_sch"], true);
    ThreadService::StartThread([self = Self(this), data] {
        self->_manager->UpdateEventInfo(data["event_info"], false);
        self->_manager->UpdateEventSch(data["event_sch"], false);
        // Built before the guard below is taken, and then moved in, so readers of _eventList see
        // either the old list or the new one.
        auto list = self->_manager->getSuitableEventSchList(self->_nowVersion, self->NowServerTime());
        {
            std::lock_guard guard(self->_lock);
            self->_eventList = std::move(list);
        }
        Net::HandToMainThread([self] { self->RankStep(); });
    });
}

void LoopEventSystem::GetUserRankFromServer(Action callback)
{
    {
        std::lock_guard guard(_lock);
        _initCallBack = std::move(callback);
    }
    RankStep();
}

void LoopEventSystem::RankStep()
{
    const auto request = EventSystemWebService().Request(
        "actionGetUserRankingRel",
        {SystemInfo::DeviceUniqueIdentifier(), _appid, PlatformName(), _manager->EventRankLastUpdate()},
        [self = Self(this)](const JsonResponse& reply, auto&) { self->OnRanks(reply.GetJsonData()); });
    request->Commit(RequestPriority::Medium);
}

void LoopEventSystem::OnRanks(const Json& data)
{
    // The player's fields are taken only when user_reg is a number above 0. A key that is absent
    // leaves its field as it was.
    if (TryParseInt(data["user_reg"].ToString()).value_or(0) > 0) {
        std::lock_guard guard(_lock);
        for (const auto& [key, field] :
             {std::pair{"user_id", &_userId}, {"user_name", &_userName}, {"user_profile_pic", &_userProfile}})
            if (data.Contains(key))
                *field = data[key].ToString();
    }
    if (!data.Contains("data"))
        return;
    // This short pass leaves reset_eids alone. The ranks named there are removed by the full pass
    // on the worker.
    _manager->UpdateEventRank(data["data"], true);
    ThreadService::StartThread([self = Self(this), ranks = data["data"]] {
        self->_manager->UpdateEventRank(ranks, false);
        // A table that tells of resets, even of none, is confirmed to the server before the events are ready.
        if (ranks.Contains("reset_eids")) {
            // Ids that are no number are left out: ["12", "x", "7"] is kept as 12 and 7, which
            // ConfirmResets sends as "12,7".
            std::vector<int> resets;
            if (ranks["reset_eids"].IsList())
                for (const Json& eid : ranks["reset_eids"].Items())
                    if (const auto id = TryParseInt(eid.ToString()))
                        resets.push_back(*id);
            {
                std::lock_guard guard(self->_lock);
                self->_tResetEid = std::move(resets);
            }
            return Net::HandToMainThread([self] { self->ConfirmResets(); });
        }
        // Called on the worker. Finish itself passes the callback on to the main thread.
        self->Finish();
    });
}

void LoopEventSystem::ConfirmResets()
{
    std::vector<std::string> ids;
    {
        std::lock_guard guard(_lock);
        // The exchange empties the field, so an id is reported once. The loop keeps the returned
        // list alive until it ends.
        for (const int id : std::exchange(_tResetEid, {}))
            ids.push_back(std::to_string(id));
    }
    const auto request = EventSystemWebService().Request(
        "actionFinishResetFromClient",
        {SystemInfo::DeviceUniqueIdentifier(), _appid, PlatformName(), Strings::Join(",", ids)},
        [self = Self(this)](const JsonResponse&, auto&) {
            bool holds = false;
            {
                std::lock_guard guard(self->_lock);
                holds = static_cast<bool>(self->_initCallBack);
            }
            if (holds)
                self->Finish();
        });
    request->Commit(RequestPriority::Medium);
}

void LoopEventSystem::Finish()
{
    Action callback;
    {
        // The flag is set before the callback is handed over, so a callback that asks IsReady gets
        // true. Taking the callback out of its slot under the lock makes it run once, even if
        // Finish is reached twice.
        std::lock_guard guard(_lock);
        _eventReady = true;
        callback = std::exchange(_initCallBack, nullptr);
    }
    if (callback)
        Net::HandToMainThread(std::move(callback));
}

// Filters the list made by the last OnEvents pass against the server's clock at each call, so a
// schedule can enter or leave the result without a new request.
std::vector<Ptr<EventObject>> LoopEventSystem::GetAvailEvent() const
{
    const DateTime now = NowServerTime();
    std::lock_guard guard(_lock);
    std::vector<Ptr<EventObject>> running;
    for (const Ptr<EventObject>& event : _eventList)
        if (event->IsActiveEvent(now))
            running.push_back(event);
    return running;
}

std::string LoopEventSystem::GetTimeDiff(const EventObject& event) const
{
    const int hours = event.RemainHour(NowServerTime());
    // Zero and negative hours both read as "end". From 1 up the number is shown, as in "1 hr" and
    // "2 hrs".
    if (hours < 1)
        return "end";
    return fmt::format("{} {}", hours, hours == 1 ? "hr" : "hrs");
}

// The common path of the player's actions. The arguments travel by position, so each caller must
// list them in the order its action declares in EventSystemWebService.
void LoopEventSystem::Send(const std::string& action, std::vector<Json> arguments,
                           std::function<void(const Json&)> answered)
{
    const auto request = EventSystemWebService().Request(
        action, std::move(arguments), [answered](const JsonResponse& reply, auto&) { answered(reply.GetJsonData()); });
    // Set before the commit, so that it is there when the request fails. It calls the same
    // function with an empty Json, in which no success is found, so callers need no second path
    // for errors.
    request->ErrorHandler = [answered, action](const std::vector<Error>& errors) {
        Log::Info("{} failed: {}", action, errors.empty() ? "" : errors.front().Message());
        answered(Json());
    };
    request->Commit(RequestPriority::Medium);
}

// The answer may carry the player's identity and a rank table. Both are stored before the callback
// runs, so it can already read UserId and GetUserRank.
void LoopEventSystem::RegEventUser(const EventObject& event, const std::string& username, const Table& userData,
                                   std::function<void(bool)> callback)
{
    Send("actionRegEventUser",
         {event.EventInfoId(), PlatformName(), SystemInfo::DeviceUniqueIdentifier(), username, "",
          AsObjectText(userData)},
         [self = Self(this), callback](const Json& data) {
             {
                 std::lock_guard guard(self->_lock);
                 for (const auto& [key, field] : {std::pair{"user_id", &self->_userId},
                                                  {"user_name", &self->_userName},
                                                  {"user_profile_pic", &self->_userProfile}})
                     if (data.Contains(key))
                         *field = data[key].ToString();
             }
             // After a failed request there is no table here, and Apply returns without touching a
             // row.
             self->_manager->UpdateEventRank(data["data"], false);
             if (callback)
                 callback(Succeeded(data));
         });
}

// The device goes before the platform here, the reverse of RegEventUser. The callback's second
// argument is 0 in every case, and the answer changes nothing in the local copy.
void LoopEventSystem::UpdateEventUser(const EventObject& event, const std::string& username, const Table& userData,
                                      std::function<void(bool, int)> callback)
{
    Send("actionUpdateEventUser",
         {event.EventInfoId(), SystemInfo::DeviceUniqueIdentifier(), PlatformName(), username, "",
          AsObjectText(userData)},
         [callback](const Json& data) {
             if (callback)
                 callback(Succeeded(data), 0);
         });
}

void LoopEventSystem::GetTopRankInfo(const EventObject& event, int count,
                                     std::function<void(bool, std::vector<Ptr<RankingInfo>>)> callback)
{
    Send("actionGetTopUser", {event.EventInfoId(), PlatformName(), count},
         [callback](const Json& data) { AnswerRankings(callback, data); });
}

void LoopEventSystem::GetCurrentFive(const EventObject& event,
                                     std::function<void(bool, std::vector<Ptr<RankingInfo>>)> callback)
{
    Send("actionCurrentFive", {event.EventInfoId(), SystemInfo::DeviceUniqueIdentifier(), PlatformName()},
         [callback](const Json& data) { AnswerRankings(callback, data); });
}

// A rank that is missing or no number is reported as 0. An answer with success "1", my_rank "12"
// and all_rank "340" calls back with true, 12 and 340.
void LoopEventSystem::CheckRating(const EventObject& event, std::function<void(bool, int, int)> callback)
{
    Send("actionCheckRanking", {event.EventInfoId(), SystemInfo::DeviceUniqueIdentifier(), PlatformName()},
         [callback](const Json& data) {
             if (callback)
                 callback(Succeeded(data), TryParseInt(data["my_rank"].ToString()).value_or(0),
                          TryParseInt(data["all_rank"].ToString()).value_or(0));
         });
}

void LoopEventSystem::Challenge(const EventObject& event, const Table& challengeData,
                                std::function<void(bool, Json)> callback)
{
    Send("actionChallenge",
         {event.EventInfoId(), event.EventSchId(), SystemInfo::DeviceUniqueIdentifier(), PlatformName(),
          AsObjectText(challengeData), ""},
         [self = Self(this), callback](const Json& data) {
             // The new rank is stored before the callback, which can therefore read it through
             // GetUserRank.
             self->_manager->UpdateEventRank(data["data"], false);
             if (callback)
                 callback(Succeeded(data), data["result"].IsTable() ? data["result"] : Json());
         });
}

void LoopEventSystem::UploadChallengeImage(const EventObject& event, const Bytes& img,
                                           std::function<void(bool)> callback)
{
    // The image travels as Base64 text, since a JSON value cannot hold raw bytes. That makes it
    // about a third larger: 300 bytes become 400 characters.
    Send("actionUploadChallengePic",
         {event.EventInfoId(), PlatformName(), SystemInfo::DeviceUniqueIdentifier(), Base64::Encode(img)},
         [callback](const Json& data) {
             if (callback)
                 callback(Succeeded(data));
         });
}

void LoopEventSystem::GetServerTime(Action callback)
{
    const auto request = EventScheduleSystemWebService().ActionGetServerTime(
        [self = Self(this), callback](const JsonResponse& reply, auto&) {
            // The clock is set first, so a callback that reads NowServerTime gets the new time.
            self->TakeServerTime(reply.GetJsonData());
            if (callback)
                callback();
        });
    request->Commit(RequestPriority::Medium);
}

}
