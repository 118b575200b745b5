#pragma once

#include "runtime/formats/Json.h"
#include "social/loopevent/EventObject.h"

#include <map>
#include <mutex>

namespace Vessa::Orbly::LoopEvent {

/// The local copy of the recurring events, their schedules and the player's ranks, over the social database. Its
/// owner's lock guards every read and write, since full passes run on worker threads.
class LoopEventManager : public Object {
public:
    using EventInfo = ::Orbly::Models::DB::EventInfo;
    using EventSchedule = ::Orbly::Models::DB::EventSchedule;
    using EventRank = ::Orbly::Models::DB::EventRank;

    /// Loads the tables.
    explicit LoopEventManager(std::recursive_mutex& lock);

    int EventInfoLastUpdate() const;
    int EventScheduleLastUpdate() const;
    int EventRankLastUpdate() const;
    bool HasJoinAnyEvent() const;

    Ptr<EventInfo> GetEventInfo(int eid) const;
    Ptr<EventSchedule> GetEventSchedule(int esid) const;
    Ptr<EventRank> GetEventRank(int eid) const;
    void RemoveEventRankFromList(int eid);

    /// Apply a table in the server's form, {"title": [...], "data": [[...], ...]}, or only its first row. A rank table
    /// may list under "reset_eids" the events whose ranks the server has reset; a full pass removes them.
    void UpdateEventInfo(const Json& table, bool onlyDoTheFirstOne);
    void UpdateEventSch(const Json& table, bool onlyDoTheFirstOne);
    void UpdateEventRank(const Json& table, bool onlyDoTheFirstOne);

    /// The enabled schedules of enabled events that apply to the version and have not ended before the day of
    /// `nowTime`, in the order they were enabled.
    std::vector<Ptr<EventObject>> getSuitableEventSchList(const std::string& version, DateTime nowTime) const;

private:
    template <class Row>
    void Apply(const Json& table, bool onlyDoTheFirstOne, std::map<int, Ptr<Row>>& rows, int& stamp,
               std::vector<int>* enabled);
    static void Store(Data::IDataAccessObject& row, bool isNew);

    std::recursive_mutex& _lock;
    int _eventInfoLastestUpdate = 0;
    int _eventSchLastestUpdate = 0;
    int _eventRankLastestUpdate = 0;
    std::map<int, Ptr<EventInfo>> _eventInfoList;
    std::map<int, Ptr<EventSchedule>> _eventSchList;
    std::map<int, Ptr<EventRank>> _eventRankList;
    std::vector<int> _enableEventInfoIdList;
    std::vector<int> _enableEventSchIdList;
};

}
