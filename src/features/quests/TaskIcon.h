#pragma once

#include "engine/math/Color.h"

#include <string>
#include <string_view>

namespace Korrin::Services {

class QoxaTask;
class QuestService;

/// What stands for a task in the quest panel and on the decorate screen: the picture of what it is about when there
/// is one, a question mark while it is not on the device, or else the sprite or picture that the task's type shows;
/// no icon at all when the type has none.
struct TaskIcon {
    /// A file to load, or the name of a sprite; empty for no icon.
    std::string Name;
    bool IsSprite = true;
    /// The colour that the sprite asks for: a colour tag's own, white otherwise.
    Color Tint = Color::White;

    static TaskIcon Of(const QoxaTask& task, const QuestService& quests);

    /// How a task row draws its icon: a colour tag in `spriteColor`, the plain glyphs (the feature tags' among them)
    /// grey, the rest as they are (white). Names are matched as they stand, case and all.
    static Color SpriteTint(std::string_view spriteName, Color spriteColor);
    static Color PictureTint(std::string_view textureName);
    static constexpr Color Grey{0.5f, 0.5f, 0.5f, 1};
};

}
