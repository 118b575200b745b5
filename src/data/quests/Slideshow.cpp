/*
 * Binds dialogs to the slideshow table; the slides of a dialog are the slide rows with its
 * slideshow_id.
 */
#include "data/quests/Slideshow.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Slideshow::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"slideshow_id", &Slideshow::SlideshowId, AutoKey},
        {"code", &Slideshow::Code},
    };
    static const SQLite::TableMapping Table("slideshow", Columns);
    return Table;
}

}
