#pragma once

#include "net/protocol/JsonResponse.h"
#include "runtime/Bytes.h"
#include "social/loopevent/LoopEventManager.h"
#include "social/loopevent/RankingInfo.h"

#include <functional>
#include <mutex>

namespace Vessa::Orbly::LoopEvent {

/// The client of the social server's recurring events: keeps the local copy current, tells which schedules run now
/// on the server's clock and for how long, and carries the player's entries, challenges and rankings. Answers come on
/// the main thread; the full passes over the tables run on workers, under one lock with every read.
class LoopEventSystem : public Object {
public:
    using Action = std::function<void()>;
    /// Sent as one JSON object.
    using Table = Json;

    LoopEventSystem(std::string app, std::string version);

    /// Replaces the instance.
    static Ptr<LoopEventSystem> Instantiate(const std::string& app, const std::string& version);
    /// Throws StateError before Instantiate.
    static Ptr<LoopEventSystem> Instance();

    std::string UserId() const;
    std::string UserName() const;
    std::string UserProfilePic() const;
    bool IsReady() const;
    DateTime NowServerTime() const;
    bool HasJoinAnyEvent() const { return _manager->HasJoinAnyEvent(); }
    const Ptr<LoopEventManager>& Manager() const { return _manager; }

    /// Brings the events, schedules and ranks up to date; the callback comes once it is done. An answer without its
    /// tables ends it there, without the callback.
    void InitLoopEvent(Action callback);
    void GetUserRankFromServer(Action callback);

    std::vector<Ptr<EventObject>> GetAvailEvent() const;
    /// "end", "1 hr" or "5 hrs".
    std::string GetTimeDiff(const EventObject& event) const;
    Ptr<LoopEventManager::EventRank> GetUserRank(int eid) const { return _manager->GetEventRank(eid); }

    // The player's actions. A request that fails reaches the callback as a failure.
    void RegEventUser(const EventObject& event, const std::string& username, const Table& userData,
                      std::function<void(bool)> callback);
    void UpdateEventUser(const EventObject& event, const std::string& username, const Table& userData,
                         std::function<void(bool, int)> callback);
    void GetTopRankInfo(const EventObject& event, int count,
                        std::function<void(bool, std::vector<Ptr<RankingInfo>>)> callback);
    void GetCurrentFive(const EventObject& event, std::function<void(bool, std::vector<Ptr<RankingInfo>>)> callback);
    void CheckRating(const EventObject& event, std::function<void(bool, int myRank, int allRank)> callback);
    void Challenge(const EventObject& event, const Table& challengeData, std::function<void(bool, Json)> callback);
    void UploadChallengeImage(const EventObject& event, const Bytes& img, std::function<void(bool)> callback);
    void GetServerTime(Action callback);

private:
    void OnEvents(const Net::Protocol::JsonResponse& reply);
    void RankStep();
    void OnRanks(const Json& data);
    void ConfirmResets();
    void Finish();
    void TakeServerTime(const Json& data);
    /// Sends an action of the player's with the answer's table, or null when the request failed.
    void Send(const std::string& action, std::vector<Json> arguments, std::function<void(const Json&)> answered);

    std::string _appid;
    std::string _nowVersion;
    mutable std::recursive_mutex _lock;
    Ptr<LoopEventManager> _manager;

    DateTime _serverDateTime;
    DateTime _startTick;
    std::vector<Ptr<EventObject>> _eventList;
    std::string _userId, _userName, _userProfile;
    Action _initCallBack;
    std::vector<int> _tResetEid;
    bool _eventReady = false;
};

}
