#pragma once

#include "data/Rows.h"
#include "runtime/Enum.h"
#include "runtime/Ptr.h"

#include <vector>

namespace Korrin::Services {
class QoxaFurniture;
}

enum class FurnitureCollectionViewMode { None, Normal, Move, Stock, Build };
DESCRIBE_ENUM(FurnitureCollectionViewMode, None, Normal, Move, Stock, Build)

/// Asks the furniture in the scene for another mode. The change is complete when `Publish` returns.
struct FurnitureCollectionViewChangeModeMessage {
    using Piece = Ptr<Korrin::Services::QoxaFurniture>;
    using Mode = FurnitureCollectionViewMode;

    Mode ChangeTo = Mode::Normal;
    Piece Furniture = {};
    Ptr<DB::UserSlot> UserSlot = {};
    std::vector<Piece> EmptyFurnitures = {};

    static FurnitureCollectionViewChangeModeMessage ChangeToNormalMode() { return {}; }
    static FurnitureCollectionViewChangeModeMessage ChangeToMoveMode(Piece furniture)
    {
        return {Mode::Move, std::move(furniture)};
    }
    static FurnitureCollectionViewChangeModeMessage ChangeToBuildMode(Piece placeHolder)
    {
        return {Mode::Build, std::move(placeHolder)};
    }
    static FurnitureCollectionViewChangeModeMessage ChangeToStockMode(Ptr<DB::UserSlot> userSlot,
                                                                      std::vector<Piece> emptyFurnitures)
    {
        return {Mode::Stock, nullptr, std::move(userSlot), std::move(emptyFurnitures)};
    }
};

/// Returns the furniture, and then the characters, to their normal modes.
void ChangeWorldToNormalMode();

enum class FurnitureUpdateType { Buy, Place, CancelBuild, Remove };

/// A piece was bought, placed or put back.
struct FurnitureUpdatedMessage {
    FurnitureUpdateType UpdateType;
    int FurnitureId = 0;
    /// Only for a removal.
    int UserFurnitureId = 0;
};
