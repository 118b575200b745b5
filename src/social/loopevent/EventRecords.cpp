/*
 * Ties the members of the event rows to the columns of their SQLite tables. Each Schema builds its
 * mapping on the first call and hands out the same object from then on, so callers hold a
 * reference that stays valid while the program runs.
 */
#include "social/loopevent/EventRecords.h"

namespace Orbly::Models::DB {

using enum SQLite::ColumnFlags;

const SQLite::TableMapping& EventInfo::Schema()
{
    // The column name is given apart from the member's name, so renaming a member leaves the
    // table's column alone. A member without a row here is not part of the mapping.
    static const std::vector<SQLite::Column> Columns{
        {"e_id", &EventInfo::EId, PrimaryKey},
        {"e_title", &EventInfo::ETitle},
        {"e_content", &EventInfo::EContent},
        {"e_desc", &EventInfo::EDesc},
        {"enable", &EventInfo::Enable, Indexed},
        {"app", &EventInfo::App},
        {"platform", &EventInfo::Platform, Indexed},
        {"e_info", &EventInfo::EInfo},
        {"version_type", &EventInfo::VersionType, Indexed},
        {"version_info", &EventInfo::VersionInfo},
        {"challenge_function", &EventInfo::ChallengeFunction},
        {"condition", &EventInfo::Condition},
        {"prize", &EventInfo::Prize},
        {"last_update", &EventInfo::LastUpdate},
    };
    // Must come after Columns, which it is built from.
    static const SQLite::TableMapping Table("event_info", Columns);
    return Table;
}

const SQLite::TableMapping& EventSchedule::Schema()
{
    // `e_id` is indexed but not the key, so several schedules can belong to one event.
    static const std::vector<SQLite::Column> Columns{
        {"es_id", &EventSchedule::EsId, PrimaryKey}, {"e_id", &EventSchedule::EId, Indexed},
        {"start_date", &EventSchedule::StartDate},   {"end_date", &EventSchedule::EndDate},
        {"enable", &EventSchedule::Enable, Indexed}, {"period_type", &EventSchedule::PeriodType, Indexed},
        {"period_info", &EventSchedule::PeriodInfo}, {"reset_type", &EventSchedule::ResetType, Indexed},
        {"last_update", &EventSchedule::LastUpdate},
    };
    static const SQLite::TableMapping Table("event_schedule", Columns);
    return Table;
}

const SQLite::TableMapping& EventRank::Schema()
{
    // The event's id is the key, so the table holds at most one row for each event.
    static const std::vector<SQLite::Column> Columns{
        {"event_id", &EventRank::EventId, PrimaryKey},
        {"win", &EventRank::Win},
        {"lost", &EventRank::Lost},
        {"rank_score", &EventRank::RankScore},
        {"result_score", &EventRank::ResultScore},
        {"result_pic", &EventRank::ResultPic},
        {"rank_data", &EventRank::RankData},
        {"last_update", &EventRank::LastUpdate},
    };
    static const SQLite::TableMapping Table("event_rank", Columns);
    return Table;
}

}
