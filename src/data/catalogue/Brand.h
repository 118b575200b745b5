#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A fashion brand.
class Brand : public Vessa::Data::ActiveRecord<Brand> {
public:
    static const SQLite::TableMapping& Schema();

    int BrandId = 0;
    std::string SpriteName;
    std::string DisplayName;
    int Order = 0;
    int UnlockLevel = 0;
    int BoutiqueId = 0;
    bool CanDressup = false;

    std::string ImagePath() const { return fmt::format("Brand/{}.png", SpriteName); }
    std::string SmallImagePath() const { return fmt::format("Brand/{}_small.png", SpriteName); }
    std::string BrandImagePath() const { return "Images/2x/" + ImagePath(); }
    std::string BrandSmallImagePath() const { return "Images/2x/" + SmallImagePath(); }
};

}
