#pragma once

#include "player/UserDataService.h"

/// Makes up the style that a customer asks about.
namespace AssetTagListGenerator {

/// One tag of the products on sale, scored by how much of the furniture shows it; none when nothing is on sale.
RowList<DB::StyleTag> GenerateAssetTagList(UserDataService& data);
RowList<DB::StyleTag> GenerateTestAssetTagList();

}
