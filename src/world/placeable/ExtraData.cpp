#include "world/placeable/ExtraData.h"

#include "runtime/Error.h"
#include "runtime/reflection/Describe.h"

#include <array>

namespace {

const std::array<std::string, 30>& Names()
{
    static const std::array<std::string, 30> names = {
        "none",
        "rack",
        "table",
        "fitting_room",
        "chair",
        "mirror",
        "register",
        "deco",
        "rug",
        "floor_tile",
        "wallpaper",
        "mannequin",
        "picture_frame",
        "wall_picture",
        "podium",
        "display_lip_mascara",
        "display_liners",
        "display_face",
        "display_eyeshadows",
        "display_care",
        "display_nail",
        "display_combo",
        "display_shoes",
        "display_hosiery",
        "display_belt",
        "display_bras_panties",
        "divider",
        "wallstickers",
        "vanity",
        "display_magazine",
    };
    return names;
}

}

const std::string& TagName(TalikoStagepieceTag tag)
{
    return Names().at(static_cast<std::size_t>(tag));
}

TalikoStagepieceTag TagNamed(std::string_view name)
{
    for (std::size_t index = 0; index < Names().size(); ++index)
        if (Names()[index] == name)
            return TalikoStagepieceTag(index);
    throw KeyError("No placeable object is tagged {}", name);
}

DESCRIBE(ExtraData)
{
    Base<Component>();
    FIELDS(IsTransparentCutout);
    Accessor(
        "Tag", [](const ExtraData& data) { return TagName(data.Tag); },
        [](ExtraData& data, const std::string& name) { data.Tag = TagNamed(name); });
}
