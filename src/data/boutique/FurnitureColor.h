#pragma once

#include "data/ActiveRecord.h"
#include "data/IAssetTag.h"
#include "data/Rows.h"
#include "engine/math/Color.h"

#include <optional>

namespace Korrin::Models::DB {

/// One colour in which a furniture comes.
class FurnitureColor : public Vessa::Data::ActiveRecord<FurnitureColor> {
public:
    static const SQLite::TableMapping& Schema();

    int FurnitureColorId = 0;
    int FurnitureId = 0;
    std::string ColorName;
    std::string ColorMaterialName;
    float Red = 0;
    float Green = 0;
    float Blue = 0;
    int ColorTagId1 = 0;
    int ColorTagId2 = 0;
    int ColorTagId3 = 0;
    int FeatureTagId1 = 0;
    int FeatureTagId2 = 0;
    int FeatureTagId3 = 0;
    int FeatureTagId4 = 0;
    int FeatureTagId5 = 0;
    int FeatureTagId6 = 0;
    int MetaCategoryId = 0;

    /// Made from the components when first read, and kept.
    ::Color Color() const
    {
        if (!_color)
            _color = ::Color{Red, Green, Blue, 1};
        return *_color;
    }
    ColorTagIds GetColorTagIds() const { return {ColorTagId1, ColorTagId2, ColorTagId3}; }
    FeatureTagIds GetFeatureTagIds() const
    {
        return {FeatureTagId1, FeatureTagId2, FeatureTagId3, FeatureTagId4, FeatureTagId5, FeatureTagId6};
    }

    static std::string FurnitureColorMaterialName(const std::string& furnitureResourcePath,
                                                  const std::string& colorName);

private:
    mutable std::optional<::Color> _color;
};

}
