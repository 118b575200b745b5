/*
 * Holds a feature tag's label and derives its icon path from its id.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A feature by which elements are tagged and filtered.
class FeatureTag : public Vessa::Data::ActiveRecord<FeatureTag> {
public:
    static const SQLite::TableMapping& Schema();

    int FeatureTagId = 0;
    std::string DisplayName;

    std::string Thumbnail() const { return fmt::format("FeatureTag/icon/{}.png", FeatureTagId); }
    // Tag 4 gives "Images/2x/FeatureTag/icon/4.png"; Thumbnail() alone leaves off the "Images/2x/"
    // folder.
    std::string FeatureTagThumbnail() const { return "Images/2x/" + Thumbnail(); }
};

}
