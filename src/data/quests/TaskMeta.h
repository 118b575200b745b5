#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// What happens when the player selects a task.
class TaskMeta : public Vessa::Data::ActiveRecord<TaskMeta> {
public:
    static const SQLite::TableMapping& Schema();

    int TaskMetaId = 0;
    int TaskId = 0;
    std::string MetaType;
    std::string AndroidAction;
    std::string IosAction;
    std::string KindleAction;

    /// The MetaType that opens a web address.
    static constexpr const char* Url = "url";
};

}
