#pragma once

#include "artbuild/frame/Plan.h"
#include "artbuild/wardrobe/Look.h"

#include <mutex>

namespace Art {

/// Every item of the sheets. A garment is made when first asked for, by any job.
class Wardrobe {
public:
    explicit Wardrobe(const Plan& plan);

    const std::vector<Row>& Items() const { return _items; }
    std::shared_ptr<const Garment> GarmentOf(int textureId) const;
    /// Adds an item of any kind to a look. Throws KeyError at the item's line of its sheet.
    void PutOn(Look& look, int itemId) const;
    /// As the outfit sheet dresses a character.
    Look LookOf(const Row& character) const;
    /// What the outfit sheet gives a character of her face, skin, eyes, hair and make-up, without her clothes.
    Look FaceOf(const Row& character) const;

private:
    void PutOn(Look& look, const Row& item) const;

    struct Hanger {
        explicit Hanger(Row recipe) : Recipe(std::move(recipe)) {}

        Row Recipe;
        mutable std::once_flag IsMade;
        mutable std::shared_ptr<const Garment> Made;
    };

    std::vector<Row> _items, _outfits;
    std::map<std::string, XmlElement> _cuts;
    std::map<int, Hanger> _hangers;
};

} // namespace Art
