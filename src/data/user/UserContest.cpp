/*
 * Binds contest records to the user_contest table. The contest's own id is the primary key, so a
 * contest has at most one row.
 */
#include "data/user/UserContest.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserContest::Schema()
{
    using enum SQLite::ColumnFlags;
    // The key is the one column with a flag; a search by another, such as server_record_id, has no
    // index declared here to help it.
    static const std::vector<SQLite::Column> Columns{
        {"contest_id", &UserContest::ContestId, PrimaryKey},
        {"voted_count", &UserContest::VotedCount},
        {"submitted_count", &UserContest::SubmittedCount},
        {"submitted_path", &UserContest::SubmittedPath},
        {"rewarded", &UserContest::Rewarded},
        {"ranking", &UserContest::Ranking},
        {"total_user", &UserContest::TotalUser},
        {"user_last_update", &UserContest::UserLastUpdate},
        {"contest_last_update", &UserContest::ContestLastUpdate},
        {"server_record_id", &UserContest::ServerRecordId},
        {"meta", &UserContest::Meta},
    };
    static const SQLite::TableMapping Table("user_contest", Columns);
    return Table;
}

}
