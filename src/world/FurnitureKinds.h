#pragma once

#include "services/analytics/TransactionTypes.h"
#include "world/FurnitureTypeIds.h"
#include "world/placeable/ExtraData.h"

#include <span>
#include <string_view>

/// One kind of furniture as each of its enumerations knows it. The furniture type ids, the tags of the placeable
/// objects (stored in the templates by name) and the statistics' sub-sub-types grew apart and spell some kinds
/// differently; this table is the one place that says which of them are the same kind.
struct FurnitureKind {
    FurnitureTypeIds Type;
    /// The kind's name in the furniture rows (`FurnitureType::Name`, `Furniture::FurnitureType`).
    std::string_view Name;
    /// `none` for a kind that no placeable object is tagged with.
    TalikoStagepieceTag Tag;
    /// The tag's name in the templates; empty without a tag.
    std::string_view TagName;
    /// `none` for a kind that the statistics do not count apart.
    Korrin::Services::TransactionSubSubType SubSubType;
};

/// Every furniture type id, in their order.
std::span<const FurnitureKind> FurnitureKinds();

/// Null for an id outside the table.
const FurnitureKind* FurnitureKindOf(FurnitureTypeIds type);
/// Null for `none`.
const FurnitureKind* FurnitureKindOf(TalikoStagepieceTag tag);
/// By the name in the furniture rows; null for an unknown name.
const FurnitureKind* FurnitureKindNamed(std::string_view name);

/// `none` for a kind that has no tag.
TalikoStagepieceTag StagepieceTagOf(FurnitureTypeIds type);
/// `none` for a kind that the statistics do not count apart.
Korrin::Services::TransactionSubSubType TransactionSubSubTypeOf(FurnitureTypeIds type);
