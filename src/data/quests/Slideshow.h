#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A dialog between characters, made of slides.
class Slideshow : public Vessa::Data::ActiveRecord<Slideshow> {
public:
    static const SQLite::TableMapping& Schema();

    int SlideshowId = 0;
    std::string Code;
};

}
