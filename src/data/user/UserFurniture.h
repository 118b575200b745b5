#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

class CharacterAIModelComponent;
template <class T> class CharacterQueue;

namespace Korrin::Models::DB {

/// A piece of furniture that stands in one of the player's boutiques, with its stock.
class UserFurniture : public Vessa::Data::ActiveRecord<UserFurniture>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int UserFurnitureId = 0;
    DistinctProperty<int> FurnitureId{this, "FurnitureId"};
    /// 0 when nothing is stocked.
    DistinctProperty<int> ProductId{this, "ProductId"};
    DistinctProperty<int> FurnitureColorId{this, "FurnitureColorId"};
    DistinctProperty<int> Quantity{this, "Quantity"};
    DistinctProperty<int> MaxQuantity{this, "MaxQuantity"};
    DistinctProperty<int> OfflineCoinGain{this, "OfflineCoinGain"};
    /// A game time.
    DistinctProperty<float> NextCleanUpTime{this, "NextCleanUpTime"};
    DistinctProperty<float> PositionX{this, "PositionX"};
    DistinctProperty<float> PositionY{this, "PositionY"};
    DistinctProperty<float> PositionZ{this, "PositionZ"};
    DistinctProperty<int> RotationY{this, "RotationY"};
    /// Another piece or, with IsWallAttachedTo, a wall.
    DistinctProperty<int> AttachedToId{this, "AttachedToId"};
    DistinctProperty<bool> IsWallAttachedTo{this, "IsWallAttachedTo"};
    DistinctProperty<float> TextureTilingAndOffsetX{this, "TextureTilingAndOffsetX"};
    DistinctProperty<float> TextureTilingAndOffsetY{this, "TextureTilingAndOffsetY"};
    DistinctProperty<float> TextureTilingAndOffsetZ{this, "TextureTilingAndOffsetZ"};
    DistinctProperty<float> TextureTilingAndOffsetW{this, "TextureTilingAndOffsetW"};
    DistinctProperty<int> UserBoutiqueId{this, "UserBoutiqueId"};

    // Not stored; UserDataService attaches them.
    Ptr<DB::Furniture> Furniture;
    Ptr<DB::Product> Product;

    /// Who is waiting at this piece.
    Ptr<::CharacterQueue<CharacterAIModelComponent>> CharacterQueue();

private:
    Ptr<::CharacterQueue<CharacterAIModelComponent>> _characterQueue;
};

}
