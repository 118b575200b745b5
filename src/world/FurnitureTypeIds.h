/*
 * Numbers the furniture types, so that code holding a plain int id can compare it with a named
 * type or turn it into text.
 */
#pragma once

#include "runtime/Enum.h"

/// The rows of the furniture type table. The statistics know a type by its name here.
enum class FurnitureTypeIds {
    // Counting starts at -1, so all_furniture is 0, rack is 1 and champagne_stand is 41. An entry
    // put in the middle shifts the number of each one after it.
    expand_boutique = -1,
    all_furniture,
    rack,
    table,
    fitting_room,
    chair,
    mirror,
    register_,
    deco,
    rug,
    floor_tile,
    wallpaper,
    mannequin,
    picture_frame,
    wall_picture,
    trophy,
    podium,
    display,
    display_lipstick,
    display_liner,
    display_face,
    display_eyeshadow,
    display_care,
    display_nail,
    display_combo,
    display_necklace,
    display_bracelet,
    display_ring,
    display_glasses,
    display_earring,
    display_anklet,
    display_gloves,
    display_scarves,
    display_shoes,
    display_hosieries,
    display_belt,
    display_brapanties,
    divider,
    wallstickers,
    vanity,
    display_magazine,
    model_show,
    champagne_stand
};
// This list is kept by hand: an entry added to the enum has to be added here as well.
DESCRIBE_ENUM(FurnitureTypeIds, expand_boutique, all_furniture, rack, table, fitting_room, chair, mirror, register_,
              deco, rug, floor_tile, wallpaper, mannequin, picture_frame, wall_picture, trophy, podium, display,
              display_lipstick, display_liner, display_face, display_eyeshadow, display_care, display_nail,
              display_combo, display_necklace, display_bracelet, display_ring, display_glasses, display_earring,
              display_anklet, display_gloves, display_scarves, display_shoes, display_hosieries, display_belt,
              display_brapanties, divider, wallstickers, vanity, display_magazine, model_show, champagne_stand)

constexpr bool operator==(int id, FurnitureTypeIds type)
{
    return id == static_cast<int>(type);
}

/// The number, for an id without a name.
inline std::string FurnitureTypeName(int id)
{
    // The enumerator ends in an underscore because register is a C++ keyword. Id 6 is therefore
    // answered here as "register", not as "register_".
    return id == FurnitureTypeIds::register_ ? "register" : EnumName(static_cast<FurnitureTypeIds>(id));
}
