/*
 * Picks the icon that stands for a task and the tint a row gives it. Of asks QuestService for a
 * texture first and falls back on the image of the task's type only when the service reports that
 * there is no texture at all. SpriteTint and PictureTint then work on the name alone, so a renamed
 * asset can change colour without any change here.
 */
#include "features/quests/TaskIcon.h"

#include "features/quests/QoxaTask.h"
#include "features/quests/QuestService.h"
#include "kits/widgets/drawing/SpriteLibrary.h"

#include <algorithm>
#include <initializer_list>

namespace Korrin::Services {

namespace {

// Matches a part anywhere in the name, so one entry covers a whole family: "belts" also catches
// "belts_03".
bool ContainsAny(std::string_view name, std::initializer_list<std::string_view> parts)
{
    return std::ranges::any_of(parts, [name](std::string_view part) { return name.find(part) != name.npos; });
}

// Whole names only: "star" matches "star" but not "star_2", which keeps short words from catching
// unrelated assets.
bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::ranges::find(names, name) != names.end();
}

}

TaskIcon TaskIcon::Of(const QoxaTask& task, const QuestService& quests)
{
    bool noTexture = false;
    const OptionalText texture = quests.GetTaskTextureString(task, noTexture);
    if (!texture.IsAbsentOrEmpty()) {
        // The kind of contest is a sprite of the atlas, not a file.
        if (texture->find('/') == std::string::npos && Ui::FindArtwork(*texture))
            return {.Name = *texture, .IsSprite = true};
        return {.Name = *texture, .IsSprite = false};
    }
    // The picture is not on the device yet.
    if (!noTexture)
        return {.Name = "question_mark", .IsSprite = true};
    Color color = Color::White;
    // Both are outputs of the call below; the starting values stand if it leaves them alone. An
    // image type of 0 marks a file, any other value a sprite.
    int imageType = 1;
    const OptionalText image = quests.GetTaskImageString(task, color, imageType);
    if (image.IsAbsentOrEmpty())
        return {};
    return {.Name = *image, .IsSprite = imageType != 0, .Tint = color};
}

Color TaskIcon::SpriteTint(std::string_view spriteName, Color spriteColor)
{
    // Tested before the grey lists, since this is the one sprite that takes the caller's colour.
    if (spriteName == "color_tag")
        return spriteColor;
    // "icon" is matched as a part, so "icon_gift" turns grey, while "question_mark" matches
    // nothing and stays white.
    if (ContainsAny(spriteName, {"furniture_type", "category", "icon", "voting"}) ||
        IsOneOf(spriteName, {"map", "star", "order", "decor", "fashion_group", "show"}))
        return Grey;
    return Color::White;
}

Color TaskIcon::PictureTint(std::string_view textureName)
{
    // Unlike for sprites, "icon" is no grey part here, and "fashion_group" and "show" are missing
    // from the whole names. "Shop/thumbnail/" counts only at the start of the path.
    const bool grey = ContainsAny(textureName, {"furniture_type", "category", "voting"}) ||
                      IsOneOf(textureName, {"map", "star", "order", "decor"}) ||
                      ContainsAny(textureName, {"nail_polishes", "mascaras", "lip_glosses", "lip_balms", "lipsticks",
                                                "concealers", "eyebrow_pencils", "eye_liners", "lip_liners", "powders",
                                                "eye_shadows", "makeupsets", "makeup_removers", "eye_creams",
                                                "moisturizers", "serums", "cleansers", "toners", "belts"}) ||
                      textureName.starts_with("Shop/thumbnail/") ||
                      // A feature tag's picture is a white glyph, as the categories' are: left white, it would not
                      // show on the row's pale well.
                      ContainsAny(textureName, {"FeatureTag/icon/"});
    return grey ? Grey : Color::White;
}

}
