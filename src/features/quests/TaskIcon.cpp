#include "features/quests/TaskIcon.h"

#include "data/quests/Task.h"
#include "features/quests/QoxaTask.h"
#include "features/quests/QuestService.h"
#include "kits/widgets/Theme.h"
#include "kits/widgets/drawing/SpriteLibrary.h"

namespace Korrin::Services {

namespace {

TaskIcon Sprite(std::string name, const char* colour = "lilac")
{
    return {.Name = std::move(name), .IsSprite = true, .Tint = Ui::Theme::ColorOf(colour)};
}

TaskIcon Picture(std::string path)
{
    return {.Name = std::move(path), .IsSprite = false, .Tint = Color::White};
}

/// The kind's own sprite and colour: the icon of a task whose rules give none, and the colour of a sprite that the
/// rules leave untinted.
TaskIcon KindSprite(const QoxaTask& task)
{
    using enum DB::TaskCode;
    const auto& row = *task.TaskInfo;
    switch (task.TaskType()) {
    case StockProductBrand:
    case StockProductCategory:
    case StockProductTag:
    case StockRandomProduct: return Sprite("hanger", "rose");
    case OrderProduct:
    case DesignProductBrand:
    case DesignProductCategory: return Sprite("dress", "rose");
    case PlaceFurnitureManufacturer:
    case PlaceFurnitureType:
    case PlaceFurnitureTag:
    case PlaceRandomFurniture:
        return Sprite(row.VariableY == 9 ? "rug" : row.VariableY == 10 ? "brush" : "sofa", "teal");
    case CleanUp: return Sprite("broom", "teal");
    case DressupBrand:
    case DressupCategory:
    case DressupTag:
    case WearLookItem:
    case WearLookItemCategory:
    case TakePose: return Sprite("face", "lilac");
    case DressMannequin: return Sprite("top", "lilac");
    case Give: return Sprite(row.VariableY == 2 ? "gem" : "coin", "white");
    case Text: return Sprite("chat", "lilac");
    case EnterContest:
    case GetContestReward:
    case GetContestTopResult:
    case VoteContest: return Sprite("trophy", "gold");
    case UnlockBoutique:
    case ExpandBoutique: return Sprite("store", "teal");
    case BeatDailySalesRecord: return Sprite("coin_pile", "white");
    case ReachLevel: return Sprite("star", "gold");
    case AssistShopper: return Sprite("account-multiple", "rose");
    case Snapshot: return Sprite("camera", "lilac");
    default: return Sprite("question_mark", "mute");
    }
}

/// A sprite of the atlas. A glyph left white takes the colour of the task's kind, so that it shows on the light
/// well; a drawing of its own keeps its colours.
TaskIcon Named(const std::string& name, Color tint, const QoxaTask& task)
{
    const Ui::Artwork* artwork = Ui::FindArtwork(name);
    if (artwork && artwork->Svg.empty() && tint == Color::White)
        tint = KindSprite(task).Tint;
    return {.Name = name, .IsSprite = true, .Tint = tint};
}

/// A picture to load. Those of the categories and of the kinds of furniture are white glyphs, drawn for the
/// coloured tabs: on the light well of a task they take the colour of the task's kind.
TaskIcon PictureOf(std::string path, const QoxaTask& task)
{
    const bool glyph = path.find("/Category/") != std::string::npos;
    TaskIcon icon = Picture(std::move(path));
    if (glyph)
        icon.Tint = KindSprite(task).Tint;
    return icon;
}

}

TaskIcon TaskIcon::Of(const QoxaTask& task, const QuestService& quests)
{
    bool noTexture = false;
    const OptionalText texture = quests.GetTaskTextureString(task, noTexture);
    if (!texture.IsAbsentOrEmpty()) {
        // The kind of contest is a sprite of the atlas, not a file.
        if (texture->find('/') == std::string::npos && Ui::FindArtwork(*texture))
            return Named(*texture, Color::White, task);
        return PictureOf(*texture, task);
    }
    // The picture is not on the device yet.
    if (!noTexture)
        return Sprite("question_mark", "mute");
    Color color = Color::White;
    int imageType = 1;
    const OptionalText image = quests.GetTaskImageString(task, color, imageType);
    if (image.IsAbsentOrEmpty())
        return KindSprite(task);
    if (imageType == 0)
        return PictureOf(*image, task);
    return Named(*image, color, task);
}

}
