#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// Something that an entry for a contest must show.
class ContestRequirement : public Vessa::Data::ActiveRecord<ContestRequirement> {
public:
    static const SQLite::TableMapping& Schema();

    int ContestRequirementId = 0;
    int ContestId = 0;
    std::string RequirementType;
    int Quantity = 0;
    bool NeedUnique = false;
    bool AllowReuse = false;
    int DressupQuantity = 0;
    int BoutiqueId = 0;
    int BoutiqueIdOr = 0;
    std::string Message;
    int MannequinId = 0;
    int MetaCategoryId = 0;
    int MetaCategoryIdOr = 0;

    /// The requirement whose message the requirement-not-met panel shows. The game data holds it under this id of
    /// its own, with no contest, and numbers the contests' requirements after it, so that none of them takes it.
    static constexpr int ExplainedId = 38;

    /// The values of RequirementType.
    struct ContestRequirementType {
        static constexpr const char* None = "None";
        static constexpr const char* FashionDressStaff = "FashionDressStaff";
        static constexpr const char* BoutiqueStockItem = "BoutiqueStockItem";
        static constexpr const char* BoutiqueDressStaff = "BoutiqueDressStaff";
        static constexpr const char* BoutiqueFurniture = "BoutiqueFurniture";
        static constexpr const char* BoutiqueMannequin = "BoutiqueMannequin";
    };

    /// The values of a condition's Label.
    struct LabelType {
        static constexpr const char* Brand = "Brand";
        static constexpr const char* Deal = "Deal";
        static constexpr const char* Collection = "Collection";
        static constexpr const char* AwardItem = "AwardItem";
        static constexpr const char* Type = "Type";
        static constexpr const char* SpecificItem = "SpecificItem";
        static constexpr const char* SpecificPose = "SpecificPose";
        static constexpr const char* SpecificExpression = "SpecificExpression";
        static constexpr const char* Color = "Color";
        static constexpr const char* Feature = "feature";
        static constexpr const char* Furniture = "Furniture";
        static constexpr const char* FloorTile = "FloorTile";
        static constexpr const char* Wallpaper = "Wallpaper";
    };

    // Not stored; the requirement service keeps them.
    int FullfillCount = 0;
    int DressupFullfillCount = 0;
    bool IsMetRequirement = false;
    std::vector<Ptr<ContestRequirementContent>> Conditions;
};

}
