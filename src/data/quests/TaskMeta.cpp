/*
 * Binds the actions of tasks to the task_meta table. Android, iOS and Kindle each have their own
 * action column, while meta_type is shared by the three; rows are found through the indexed
 * task_id.
 */
#include "data/quests/TaskMeta.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& TaskMeta::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"task_meta_id", &TaskMeta::TaskMetaId, PrimaryKey},
        {"task_id", &TaskMeta::TaskId, Indexed},
        {"meta_type", &TaskMeta::MetaType, Indexed},
        {"android_action", &TaskMeta::AndroidAction},
        {"ios_action", &TaskMeta::IosAction},
        {"kindle_action", &TaskMeta::KindleAction},
    };
    static const SQLite::TableMapping Table("task_meta", Columns);
    return Table;
}

}
