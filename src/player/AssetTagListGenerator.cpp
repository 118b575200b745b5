/*
 * Adds up tag scores over the furniture on sale, averages them with a random shift and returns one
 * tag picked from the result.
 */
#include "player/AssetTagListGenerator.h"

#include "data/catalogue/StyleTag.h"
#include "player/GameServices.h"
#include "runtime/Random.h"
#include "world/FurnitureService.h"
#include "world/QoxaFurniture.h"

namespace AssetTagListGenerator {

namespace {

Ptr<DB::StyleTag> MakeTag(std::string name, int score = 0)
{
    auto tag = New<DB::StyleTag>();
    tag->TagName = std::move(name);
    tag->Score = score;
    return tag;
}

}

RowList<DB::StyleTag> GenerateAssetTagList(UserDataService& data)
{
    const auto service = GameServices::Furniture();
    if (!service)
        return {};
    OrderedMap<std::string, int> sums;
    for (const auto& furniture : service->FurnitureList) {
        if (furniture->OnSaleQuantity.Get() < 1)
            continue;
        // Pieces that sell the same product each add its scores again, so common products weigh
        // more.
        for (const auto& tag : data.GetAssetTagList(DB::StyleObjectType::Product, furniture->OnSaleProductId.Get()))
            sums[tag->TagName] += tag->Score;
    }
    // Past this point the furniture list has at least one piece, so the division below cannot be
    // by zero.
    if (sums.empty())
        return {};
    RowList<DB::StyleTag> tags;
    for (const auto& [name, sum] : sums) {
        // Divides by all furniture, on sale or not, dropping the fraction: a sum of 25 over 10
        // pieces gives 2. A shift of -2 makes that 0, which the next line raises to 1.
        const int score = Random::Shared().Next(-3, 3) + sum / service->FurnitureList.Count();
        tags.push_back(MakeTag(name, score < 2 ? 1 : score));
    }
    return {Random::Shared().Pick(tags)};
}

RowList<DB::StyleTag> GenerateTestAssetTagList()
{
    return {MakeTag("cute"), MakeTag("casual"), MakeTag("classy")};
}

}
