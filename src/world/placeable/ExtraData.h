#pragma once

#include "engine/scene/Component.h"
#include "runtime/Enum.h"

/// What a placeable object is.
enum class TalikoStagepieceTag {
    none,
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
    podium,
    display_lip_mascara,
    display_liners,
    display_face,
    display_eyeshadows,
    display_care,
    display_nail,
    display_combo,
    display_shoes,
    display_hosiery,
    display_belt,
    display_bras_panties,
    divider,
    wallstickers,
    vanity,
    display_magazine,
};

/// The tag and the cutout flag of a placeable object, kept on the object itself so that they travel with it.
class ExtraData : public Component {
public:
    TalikoStagepieceTag Tag = TalikoStagepieceTag::none;
    bool IsTransparentCutout = false;
};

/// "register" is a word of C++; its name is written without the underscore.
const std::string& TagName(TalikoStagepieceTag tag);
TalikoStagepieceTag TagNamed(std::string_view name);
