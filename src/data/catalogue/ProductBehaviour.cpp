/*
 * Maps the product_behaviour table to its class. Furniture is stored twice, as an id and as a text
 * type, for two places of sale and one for trying. Offsets, rotations and scales take one column
 * per axis, which the class joins into vectors when asked.
 */
#include "data/catalogue/ProductBehaviour.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& ProductBehaviour::Schema()
{
    using enum SQLite::ColumnFlags;
    // Each name must stand beside its own field. Neighbours often share a type, so swapping the
    // pointers of spawn_scale_x and spawn_scale_y would still compile, but would load each value
    // into the other's field.
    static const std::vector<SQLite::Column> Columns{
        {"product_behaviour_id", &ProductBehaviour::ProductBehaviourId, PrimaryKey},
        {"behaviour_name", &ProductBehaviour::BehaviourName},
        {"sold_furniture_type_id_1", &ProductBehaviour::SoldFurnitureTypeId1, Indexed},
        {"sold_furniture_type_1", &ProductBehaviour::SoldFurnitureType1, Indexed},
        {"sold_furniture_type_id_2", &ProductBehaviour::SoldFurnitureTypeId2, Indexed},
        {"sold_furniture_type_2", &ProductBehaviour::SoldFurnitureType2, Indexed},
        {"pick_up_animation", &ProductBehaviour::PickUpAnimation},
        {"pick_up_equip_props", &ProductBehaviour::PickUpEquipProps},
        {"hold_animation", &ProductBehaviour::HoldAnimation},
        {"is_spawn_product", &ProductBehaviour::IsSpawnProduct},
        {"is_spawn_props", &ProductBehaviour::IsSpawnProps},
        {"spawn_props_type", &ProductBehaviour::SpawnPropsType},
        {"spawn_locator", &ProductBehaviour::SpawnLocator},
        {"spawn_offset_x", &ProductBehaviour::SpawnOffsetX},
        {"spawn_offset_y", &ProductBehaviour::SpawnOffsetY},
        {"spawn_offset_z", &ProductBehaviour::SpawnOffsetZ},
        {"spawn_rotation_offset_x", &ProductBehaviour::SpawnRotationOffsetX},
        {"spawn_rotation_offset_y", &ProductBehaviour::SpawnRotationOffsetY},
        {"spawn_rotation_offset_z", &ProductBehaviour::SpawnRotationOffsetZ},
        {"spawn_scale_x", &ProductBehaviour::SpawnScaleX},
        {"spawn_scale_y", &ProductBehaviour::SpawnScaleY},
        {"spawn_scale_z", &ProductBehaviour::SpawnScaleZ},
        {"on_furniture_scale_x", &ProductBehaviour::OnFurnitureScaleX},
        {"on_furniture_scale_y", &ProductBehaviour::OnFurnitureScaleY},
        {"on_furniture_scale_z", &ProductBehaviour::OnFurnitureScaleZ},
        {"try_furniture_type_id", &ProductBehaviour::TryFurnitureTypeId, Indexed},
        {"try_furniture_type", &ProductBehaviour::TryFurnitureType, Indexed},
        {"try_behaviour", &ProductBehaviour::TryBehaviour},
    };
    // Comes after Columns, from which it is built; both are initialised once, on the first call,
    // in this order.
    static const SQLite::TableMapping Table("product_behaviour", Columns);
    return Table;
}

}
