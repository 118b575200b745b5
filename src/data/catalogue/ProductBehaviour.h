/*
 * Holds the animations, props and furniture that go with handling a product, and joins its
 * per-axis columns into vectors. A Product refers to its row by ProductBehaviourId.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "engine/math/Vector3.h"

namespace Korrin::Models::DB {

/// How a customer picks up, holds and tries a product, and on which furniture it is sold.
class ProductBehaviour : public Vessa::Data::ActiveRecord<ProductBehaviour> {
public:
    static const SQLite::TableMapping& Schema();

    int ProductBehaviourId = 0;
    std::string BehaviourName;
    // The first of two furniture types; each has an id and a text form, loaded from separate
    // columns.
    int SoldFurnitureTypeId1 = 0;
    std::string SoldFurnitureType1;
    int SoldFurnitureTypeId2 = 0;
    std::string SoldFurnitureType2;
    std::string PickUpAnimation;
    std::string PickUpEquipProps;
    std::string HoldAnimation;
    bool IsSpawnProduct = false;
    bool IsSpawnProps = false;
    std::string SpawnPropsType;
    std::string SpawnLocator;
    float SpawnOffsetX = 0;
    float SpawnOffsetY = 0;
    float SpawnOffsetZ = 0;
    float SpawnRotationOffsetX = 0;
    float SpawnRotationOffsetY = 0;
    float SpawnRotationOffsetZ = 0;
    // Scales start at 0, not 1, so a record that was never loaded has no size.
    float SpawnScaleX = 0;
    float SpawnScaleY = 0;
    float SpawnScaleZ = 0;
    float OnFurnitureScaleX = 0;
    float OnFurnitureScaleY = 0;
    float OnFurnitureScaleZ = 0;
    int TryFurnitureTypeId = 0;
    std::string TryFurnitureType;
    std::string TryBehaviour;

    // Built afresh from the three floats on each call, so changing the result leaves the record as
    // it was.
    Vector3 SpawnOffset() const { return {SpawnOffsetX, SpawnOffsetY, SpawnOffsetZ}; }
    Vector3 SpawnRotationOffset() const { return {SpawnRotationOffsetX, SpawnRotationOffsetY, SpawnRotationOffsetZ}; }
    Vector3 SpawnScale() const { return {SpawnScaleX, SpawnScaleY, SpawnScaleZ}; }
    Vector3 OnFurnitureScale() const { return {OnFurnitureScaleX, OnFurnitureScaleY, OnFurnitureScaleZ}; }
};

}
