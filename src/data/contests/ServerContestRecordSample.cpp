/*
 * Maps the table server_contest_record_sample to the members of ServerContestRecordSample, with
 * one mapping built on first use and shared by later callers.
 */
#include "data/contests/ServerContestRecordSample.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& ServerContestRecordSample::Schema()
{
    using enum SQLite::ColumnFlags;
    // Column types follow the member types, and they are not uniform: submitted_count goes to a
    // string, while the voted and win counts go to int members.
    static const std::vector<SQLite::Column> Columns{
        {"record_id", &ServerContestRecordSample::RecordId, AutoKey},
        {"user_device_id", &ServerContestRecordSample::UserDeviceId},
        {"self_voted_count", &ServerContestRecordSample::SelfVotedCount},
        {"other_voted_count", &ServerContestRecordSample::OtherVotedCount},
        {"win_count", &ServerContestRecordSample::WinCount},
        {"submitted_image_path", &ServerContestRecordSample::SubmittedImagePath},
        {"submitted_count", &ServerContestRecordSample::SubmittedCount},
        {"rewarded", &ServerContestRecordSample::Rewarded},
        {"last_update", &ServerContestRecordSample::LastUpdate},
        {"platform", &ServerContestRecordSample::Platform, Indexed},
        {"brand", &ServerContestRecordSample::Brand, Indexed},
    };
    static const SQLite::TableMapping Table("server_contest_record_sample", Columns);
    return Table;
}

}
