/*
 * Holds one constant table that ties each furniture type id to its row name, its tag and its
 * statistics type, and answers lookups in it by id, tag or name. The lookup by id computes the
 * row's place directly, which works because the rows stand in the order of the ids; the other two
 * search from the top. Found rows come back as pointers into the table itself, so they stay valid
 * for the whole run and nobody frees them. The two functions at the end build on the lookup by id
 * and turn a missing row into `none`.
 */
#include "world/FurnitureKinds.h"

#include <algorithm>
#include <array>

namespace {

using Type = FurnitureTypeIds;
using Tag = TalikoStagepieceTag;
using Stat = Korrin::Services::TransactionSubSubType;

// The columns do not always agree in spelling, so each must be filled in by itself:
// `display_lipstick` is named "display_lip_mascara", and `display_magazine` is named "magazines"
// but tagged "display_magazine". A kind may also have a statistics type without a tag, as
// `display_ring` does. A new kind goes to the place that its id demands, and the array's size
// grows with it.
constexpr std::array<FurnitureKind, 43> Kinds{{
    {Type::expand_boutique, "expand_boutique", Tag::none, "", Stat::none},
    {Type::all_furniture, "all_furniture", Tag::none, "", Stat::none},
    {Type::rack, "rack", Tag::rack, "rack", Stat::rack},
    {Type::table, "table", Tag::table, "table", Stat::table},
    {Type::fitting_room, "fitting_room", Tag::fitting_room, "fitting_room", Stat::fitting_room},
    {Type::chair, "chair", Tag::chair, "chair", Stat::chair},
    {Type::mirror, "mirror", Tag::mirror, "mirror", Stat::mirror},
    {Type::register_, "register", Tag::register_, "register", Stat::register_},
    {Type::deco, "deco", Tag::deco, "deco", Stat::deco},
    {Type::rug, "rug", Tag::rug, "rug", Stat::rug},
    {Type::floor_tile, "floor_tile", Tag::floor_tile, "floor_tile", Stat::floor_tile},
    {Type::wallpaper, "wallpaper", Tag::wallpaper, "wallpaper", Stat::wallpaper},
    {Type::mannequin, "mannequin", Tag::mannequin, "mannequin", Stat::mannequin},
    {Type::picture_frame, "picture_frame", Tag::picture_frame, "picture_frame", Stat::picture_frame},
    {Type::wall_picture, "wall_picture", Tag::wall_picture, "wall_picture", Stat::wall_picture},
    {Type::trophy, "trophy", Tag::none, "", Stat::none},
    {Type::podium, "podium", Tag::podium, "podium", Stat::podium},
    {Type::display, "display", Tag::none, "", Stat::none},
    {Type::display_lipstick, "display_lip_mascara", Tag::display_lip_mascara, "display_lip_mascara",
     Stat::display_lip_mascara},
    {Type::display_liner, "display_liners", Tag::display_liners, "display_liners", Stat::display_liners},
    {Type::display_face, "display_face", Tag::display_face, "display_face", Stat::display_face},
    {Type::display_eyeshadow, "display_eyeshadows", Tag::display_eyeshadows, "display_eyeshadows",
     Stat::display_eyeshadows},
    {Type::display_care, "display_care", Tag::display_care, "display_care", Stat::display_care},
    {Type::display_nail, "display_nail", Tag::display_nail, "display_nail", Stat::display_nail},
    {Type::display_combo, "display_combo", Tag::display_combo, "display_combo", Stat::display_combo},
    {Type::display_necklace, "display_neck", Tag::none, "", Stat::display_neck},
    {Type::display_bracelet, "display_watch_bracelet", Tag::none, "", Stat::display_watch_bracelet},
    {Type::display_ring, "display_rings", Tag::none, "", Stat::display_rings},
    {Type::display_glasses, "display_glasses", Tag::none, "", Stat::display_glasses},
    {Type::display_earring, "display_earrings", Tag::none, "", Stat::display_earrings},
    {Type::display_anklet, "display_ankle", Tag::none, "", Stat::display_ankle},
    {Type::display_gloves, "display_gloves", Tag::none, "", Stat::display_gloves},
    {Type::display_scarves, "display_scarves", Tag::none, "", Stat::display_scarves},
    {Type::display_shoes, "display_shoes", Tag::display_shoes, "display_shoes", Stat::display_shoes},
    {Type::display_hosieries, "display_hosiery", Tag::display_hosiery, "display_hosiery", Stat::display_hosiery},
    {Type::display_belt, "display_belt", Tag::display_belt, "display_belt", Stat::display_belt},
    {Type::display_brapanties, "display_bras_panties", Tag::display_bras_panties, "display_bras_panties",
     Stat::display_bras_panties},
    {Type::divider, "divider", Tag::divider, "divider", Stat::divider},
    {Type::wallstickers, "wallstickers", Tag::wallstickers, "wallstickers", Stat::wallstickers},
    {Type::vanity, "vanity", Tag::vanity, "vanity", Stat::vanity},
    {Type::display_magazine, "magazines", Tag::display_magazine, "display_magazine", Stat::display_magazine},
    {Type::model_show, "model_show", Tag::none, "", Stat::model_show},
    {Type::champagne_stand, "champagne_stand", Tag::none, "", Stat::champagne_stand},
}};

// The rows run in the order of the ids, from -1 on.
static_assert(std::ranges::all_of(Kinds, [](const FurnitureKind& kind) {
    // The lambda must take the row by reference, since the place is worked out from its address.
    // `rack` stands third, at place 2, so its id has to be 1. A size larger than the number of
    // rows written fails here too: the rows left over would have the type 0.
    return &kind - Kinds.data() == static_cast<int>(kind.Type) + 1;
}));

// Gives the first row that matches, so a value shared by several rows finds only the topmost.
const FurnitureKind* Find(auto&& matches)
{
    const auto found = std::ranges::find_if(Kinds, matches);
    return found == Kinds.end() ? nullptr : &*found;
}

}

std::span<const FurnitureKind> FurnitureKinds()
{
    return Kinds;
}

const FurnitureKind* FurnitureKindOf(FurnitureTypeIds type)
{
    // The ids start at -1, hence the shift: -1 gives row 0 and 41 gives row 42, the last. An id of
    // 42 gives row 43, which is past the end and yields null.
    const int row = static_cast<int>(type) + 1;
    return row >= 0 && row < static_cast<int>(Kinds.size()) ? &Kinds[static_cast<std::size_t>(row)] : nullptr;
}

const FurnitureKind* FurnitureKindOf(TalikoStagepieceTag tag)
{
    // Many rows carry `none`, so a search for it would wrongly find the first of them,
    // `expand_boutique`.
    if (tag == TalikoStagepieceTag::none)
        return nullptr;
    return Find([tag](const FurnitureKind& kind) { return kind.Tag == tag; });
}

const FurnitureKind* FurnitureKindNamed(std::string_view name)
{
    // The match is exact and looks at `Name` alone: "magazines" finds a row, while
    // "display_magazine", which is only a tag name, finds none.
    return Find([name](const FurnitureKind& kind) { return kind.Name == name; });
}

TalikoStagepieceTag StagepieceTagOf(FurnitureTypeIds type)
{
    const auto* kind = FurnitureKindOf(type);
    return kind ? kind->Tag : TalikoStagepieceTag::none;
}

Korrin::Services::TransactionSubSubType TransactionSubSubTypeOf(FurnitureTypeIds type)
{
    const auto* kind = FurnitureKindOf(type);
    return kind ? kind->SubSubType : Stat::none;
}
