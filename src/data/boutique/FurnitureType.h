#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A kind of furniture.
class FurnitureType : public Vessa::Data::ActiveRecord<FurnitureType> {
public:
    static const SQLite::TableMapping& Schema();

    int FurnitureTypeId = 0;
    std::string Name;
    std::string DisplayName;
    int Order = 0;
    /// 0 for a type at the top.
    int ParentFurnitureTypeId = 0;
    int MetaCategoryId = 0;
    int UITabGroup = 0;
    bool IsStockable = false;
    std::string StockSound;
    int MinUnlockLevel = 0;

    // The ids that the rules single out.
    static constexpr int RegisterId = 6;
    static constexpr int FloorTileId = 9;
    static constexpr int WallpaperId = 10;
    static constexpr int MannequinId = 11;

    // The values of Name.
    static constexpr const char* Rack = "rack";
    static constexpr const char* Table = "table";
    static constexpr const char* FittingRoom = "fitting_room";
    static constexpr const char* Chair = "chair";
    static constexpr const char* Mirror = "mirror";
    static constexpr const char* Register = "register";
    static constexpr const char* Decoration = "deco";
    static constexpr const char* Rug = "rug";
    static constexpr const char* FloorTile = "floor_tile";
    static constexpr const char* Wallpaper = "wallpaper";
    static constexpr const char* Mannequin = "mannequin";
    static constexpr const char* Picture = "picture_frame";
    static constexpr const char* WallPicture = "wall_picture";
    static constexpr const char* Trophy = "trophy";
    static constexpr const char* Podium = "podium";
    static constexpr const char* Display = "display";
    static constexpr const char* DisplayLipstickMascara = "display_lip_mascara";
    static constexpr const char* DisplayLiners = "display_liners";
    static constexpr const char* DisplayFace = "display_face";
    static constexpr const char* DisplayEyeshadows = "display_eyeshadows";
    static constexpr const char* DisplayCare = "display_care";
    static constexpr const char* DisplayNail = "display_nail";
    static constexpr const char* DisplayCombo = "display_combo";
    static constexpr const char* DisplayNeck = "display_neck";
    static constexpr const char* DisplayWatchBracelet = "display_watch_bracelet";
    static constexpr const char* DisplayRings = "display_rings";
    static constexpr const char* DisplayGlasses = "display_glasses";
    static constexpr const char* DisplayEarrings = "display_earrings";
    static constexpr const char* DisplayAnkle = "display_ankle";
    static constexpr const char* DisplayGloves = "display_gloves";
    static constexpr const char* DisplayScarves = "display_scarves";
    static constexpr const char* DisplayShoes = "display_shoes";
    static constexpr const char* DisplayHosiery = "display_hosiery";
    static constexpr const char* DisplayBelt = "display_belt";
    static constexpr const char* DisplayBrasPanties = "display_bras_panties";
    static constexpr const char* Divider = "divider";
    static constexpr const char* WallStickers = "wallstickers";
    static constexpr const char* Vanity = "vanity";
    static constexpr const char* Magazines = "magazines";
    static constexpr const char* ExpandBoutique = "expand_boutique";

    std::string ImagePath() const { return fmt::format("Category/furniture_type_{}.png", Name); }
    std::string SpriteName() const { return fmt::format("furniture_type_{}.png", Name); }
    std::string FurnitureImagePath() const { return "Images/2x/" + ImagePath(); }
    static std::string ExpandImagePath() { return "Images/2x/Category/furniture_type_expand.png"; }
};

}
