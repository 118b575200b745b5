/*
 * Binds a slide to the slide table and turns its type text into a SlideType. The row keeps the
 * text as it was stored, and Type works out the enum on each call.
 */
#include "data/quests/Slide.h"

#include "runtime/text/Strings.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Slide::Schema()
{
    using enum SQLite::ColumnFlags;
    // "order" is a reserved word in SQL, so a query written by hand has to quote that column.
    static const std::vector<SQLite::Column> Columns{
        {"slide_id", &Slide::SlideId, AutoKey},
        {"slideshow_id", &Slide::SlideshowId, Indexed},
        {"order", &Slide::Order},
        {"sub_order", &Slide::SubOrder},
        {"slide_type_string", &Slide::SlideTypeString},
        {"target", &Slide::Target, Indexed},
        {"target_character_id", &Slide::TargetCharacterId},
        {"content", &Slide::Content},
        {"position", &Slide::Position, Indexed},
        {"face_animation_asset_id", &Slide::FaceAnimationAssetId},
        {"body_animation_asset_id", &Slide::BodyAnimationAssetId},
        {"slide_bg_id", &Slide::SlideBGId},
        {"next_sub_order", &Slide::NextSubOrder},
    };
    static const SQLite::TableMapping Table("slide", Columns);
    return Table;
}

Slide::SlideType Slide::Type() const
{
    // Lower case makes the match ignore case: "Choice" and "CHOICE" both give CHOICE.
    const std::string type = Strings::ToLower(SlideTypeString);
    if (type == "prompt")
        return SlideType::PROMPT;
    if (type == "choice")
        return SlideType::CHOICE;
    // Empty or unknown text counts as NORMAL, so a slide always has a usable type.
    return type == "result" ? SlideType::RESULT : SlideType::NORMAL;
}

}
