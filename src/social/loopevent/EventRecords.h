#pragma once

#include "data/ActiveRecord.h"
#include "runtime/time/DateTime.h"

#include <string>

/// The rows of the social server's recurring events, kept in the social database. Texts are the server's, unchanged;
/// several hold JSON objects that their users decode.
namespace Orbly::Models::DB {

class EventInfo : public Vessa::Data::ActiveRecord<EventInfo> {
public:
    static const SQLite::TableMapping& Schema();

    int EId = 0;
    std::string ETitle;
    std::string EContent;
    std::string EDesc;
    /// "true" switches the event on; any other text off.
    std::string Enable;
    std::string App;
    std::string Platform;
    std::string EInfo;
    /// "version_all", "version_start" or "version_range".
    std::string VersionType;
    /// "start_version" and, for a range, "end_version".
    std::string VersionInfo;
    std::string ChallengeFunction;
    std::string Condition;
    /// Its member "prize" is the list of prizes.
    std::string Prize;
    int LastUpdate = 0;
};

class EventSchedule : public Vessa::Data::ActiveRecord<EventSchedule> {
public:
    static const SQLite::TableMapping& Schema();

    int EsId = 0;
    int EId = 0;
    /// Its time of day counts for the start.
    DateTime StartDate;
    DateTime EndDate;
    std::string Enable;
    /// "continue", "continue_in_week" or "daily_start".
    std::string PeriodType;
    /// "start_hour", "end_hour" and, for the weekly kinds, "start_week" and "end_week" (0 Sunday), as texts.
    std::string PeriodInfo;
    std::string ResetType;
    int LastUpdate = 0;
};

class EventRank : public Vessa::Data::ActiveRecord<EventRank> {
public:
    static const SQLite::TableMapping& Schema();

    int EventId = 0;
    int Win = 0;
    int Lost = 0;
    int RankScore = 0;
    int ResultScore = 0;
    std::string ResultPic;
    std::string RankData;
    int LastUpdate = 0;
};

}
