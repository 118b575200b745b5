/*
 * Binds a task to the task table and interprets its stored type. Type turns the text in TaskType
 * into a TaskCode, and HasBoutiqueFilter decides by that code alone. Nothing is cached, so a
 * changed TaskType takes effect on the next call.
 */
#include "data/quests/Task.h"

#include "runtime/Collections.h"
#include "runtime/text/Parse.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Task::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"task_id", &Task::TaskId, PrimaryKey},  {"code", &Task::Code},
        {"quest_id", &Task::QuestId, Indexed},   {"prereq_task_id", &Task::PrereqTaskId, Indexed},
        {"task_type", &Task::TaskType, Indexed}, {"variable_c", &Task::VariableC},
        {"variable_d", &Task::VariableD},        {"variable_x", &Task::VariableX},
        {"variable_y", &Task::VariableY},        {"variable_y_string", &Task::VariableYString},
        {"variable_s", &Task::VariableS},        {"variable_n", &Task::VariableN},
        {"variable_z", &Task::VariableZ},        {"skip_cost_gem", &Task::SkipCostGem},
        {"description", &Task::Description},
    };
    static const SQLite::TableMapping Table("task", Columns);
    return Table;
}

TaskCode Task::Type() const
{
    // Text that is not a number becomes 0, which is outside the ranges below and so ends as None.
    const int code = TryParseInt(TaskType).value_or(0);
    const auto within = [code](TaskCode first, TaskCode last) {
        return code >= static_cast<int>(first) && code <= static_cast<int>(last);
    };
    // The codes have gaps at 22 to 29 and at 36, so three ranges are tested: 1 to 21, 30 to 35 and
    // 37 to 40. Without this, "36" would be cast to a value that has no name. A new code outside
    // these ranges must be added here too.
    const bool isKnown = within(TaskCode::StockProductBrand, TaskCode::ExpandBoutique) ||
                         within(TaskCode::DressupTag, TaskCode::Snapshot) ||
                         within(TaskCode::OrderProduct, TaskCode::PlaceRandomFurniture);
    // Writing the number back and comparing accepts just the plain decimal form: "15" gives
    // DressMannequin, but "015" gives None.
    return isKnown && TaskType == std::to_string(code) ? static_cast<TaskCode>(code) : TaskCode::None;
}

bool Task::HasBoutiqueFilter() const
{
    using enum TaskCode;
    // A new task type has no boutique filter until it is listed here. Type "15" is filtered, "17"
    // is not, and None is absent, so a task of unknown type is not filtered either.
    static constexpr std::array Codes{StockProductBrand,
                                      StockProductCategory,
                                      PlaceFurnitureManufacturer,
                                      PlaceFurnitureType,
                                      CleanUp,
                                      DressMannequin,
                                      ExpandBoutique,
                                      StockProductTag,
                                      PlaceFurnitureTag,
                                      AssistShopper,
                                      Snapshot,
                                      StockRandomProduct,
                                      PlaceRandomFurniture};
    return Contains(Codes, Type());
}

}
