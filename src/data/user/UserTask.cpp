/*
 * Maps task progress to its table, one row per task id; the quest it belongs to is not among the
 * columns.
 */
#include "data/user/UserTask.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserTask::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"task_id", &UserTask::TaskId, PrimaryKey},
        {"state", &UserTask::State, Indexed},
        {"fulfill_count", &UserTask::FulfillCount},
        {"success_assist_task_count", &UserTask::SuccessAssistTaskCount},
    };
    static const SQLite::TableMapping Table("user_task", Columns);
    return Table;
}

}
