#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A kind of reward offered for watching a video.
class AdsOfferType : public Vessa::Data::ActiveRecord<AdsOfferType> {
public:
    static const SQLite::TableMapping& Schema();

    int Type = 0;
    std::string Name;
    /// "{0}" stands for the amount.
    std::string Description;
    /// Its weight in the draw.
    int RandomRate = 0;
    /// Seconds, as is the duration.
    int ShowUpInterval = 0;
    int ShowUpDuration = 0;
};

}
