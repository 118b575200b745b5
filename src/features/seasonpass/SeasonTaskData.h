#pragma once

#include "engine/math/Color.h"
#include "features/seasonpass/SeasonPassRecords.h"

#include <string>

namespace Korrin::Models::DB {
enum class TaskCode;
}

namespace SeasonPass {

enum class TaskDifficulty { Easy, Normal, Difficult };
DESCRIBE_ENUM(TaskDifficulty, Easy, Normal, Difficult)

/// A season task, from "SeasonPassTask.json": its type and variables are those of the quests' tasks. Every task
/// belongs to every season.
///
/// Reading the player's record (the count, the flags, the drawn product) makes the record when it is missing, which
/// makes the task active.
class SeasonTaskData : public Object {
public:
    static constexpr const char* JsonName = "SeasonPassTask.json";

    int SeasonPassTaskId = 0;
    TaskDifficulty taskDifficulty = TaskDifficulty::Easy;
    bool isDailyTask = false;
    int XP = 0;
    /// A decimal number: a task whose type is none is dropped when the file is read.
    std::string TaskType;
    std::string TaskCode;
    /// The title; "{0}" takes the Name.
    std::string TaskDescription;
    int Req1 = 0;
    int Req2 = 0;
    int VariableC = 0;
    int VariableD = 0;
    int VariableX = 0;
    int VariableY = 0;
    std::string VariableYString;
    std::string VariableS = "0";
    int VariableN = 0;
    int VariableZ = 0;

    Ptr<SeasonPass::UserTaskData> UserTaskData();
    int currentCount() { return UserTaskData()->Current; }
    void SetCurrentCount(int count) { UserTaskData()->Current = count; }
    bool isClaimed() { return UserTaskData()->IsClaimed; }
    void SetIsClaimed(bool claimed) { UserTaskData()->IsClaimed = claimed; }
    std::vector<int>& StockList() { return UserTaskData()->StockList; }
    bool isDone() { return UserTaskData()->Current >= VariableN; }
    int amount() const { return VariableN; }
    /// The type, as the quests' tasks number it; none when it is no number.
    Korrin::Models::DB::TaskCode TaskTypeEnum() const;
    int GetTaskTypeIntValue() const;
    /// The running season's boutique.
    int BoutiqueId() const;
    bool IsRequireBoutique() const;
    /// Draws the target of a random-target task when it has none yet.
    int ProductId();
    const std::string& Name();
    /// The task's icon: a sprite name, or a picture's path; empty for none. A task that asks for one colour tag
    /// takes that tag's colour as its icon's.
    std::string Thumbnail();
    /// The colour of the icon: the tag's, once `Thumbnail` has found one, else white or the season's dark colour.
    Color ThumbnailColor();
    /// The description with the name in it; the description as it stands when it cannot be formatted.
    std::string Title();

    static Ptr<SeasonTaskData> Clone(const SeasonTaskData& data);

    /// The tasks of the file whose type is a number, and a log line for each of the others.
    static std::vector<Ptr<SeasonTaskData>> Usable(std::vector<Ptr<SeasonTaskData>> tasks);

private:
    /// The tag stages of the tag-bound types: a feature tag's picture, or a sprite for a colour tag.
    std::optional<std::string> TagThumbnail(bool stageTwo);

    std::string _Name;
    /// Transparent: no colour of its own.
    Color _ThumbnailColor{0, 0, 0, 0};
};

}
