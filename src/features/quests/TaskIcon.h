#pragma once

#include "engine/math/Color.h"

#include <string>

namespace Korrin::Services {

class QoxaTask;
class QuestService;

/// What stands for a task in the quest panel and on the decorate screen: the picture of what it is about when there
/// is one, a question mark while it is not on the device, or else the sprite or picture that the task's type shows.
struct TaskIcon {
    /// A file to load, or the name of a sprite; empty for no icon.
    std::string Name;
    bool IsSprite = true;
    Color Tint = Color::White;

    static TaskIcon Of(const QoxaTask& task, const QuestService& quests);
};

}
