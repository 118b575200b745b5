#pragma once

#include "engine/math/Color.h"

#include <string>

namespace Korrin::Services {

class QoxaTask;

/// What stands for a task in the quest panel and on the decorate screen: a picture of what it is about, or a sprite.
struct TaskIcon {
    /// A file to load, or the name of a sprite; empty for no icon.
    std::string Name;
    bool IsSprite = true;
    Color Tint = Color::White;

    static TaskIcon Of(const QoxaTask& task);
};

}
