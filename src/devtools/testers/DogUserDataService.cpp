/*
 * Builds three new style tags in a fixed order on each call, so no two calls share a tag.
 */
#include "devtools/testers/DogUserDataService.h"

#include "data/catalogue/StyleTag.h"

RowList<DB::StyleTag> DogUserDataService::GetRandomAssetTags()
{
    RowList<DB::StyleTag> tags;
    for (const char* name : {"cute", "casual", "classy"}) {
        const auto tag = New<DB::StyleTag>();
        tag->TagName = name;
        tag->Score = 0;
        tags.push_back(tag);
    }
    return tags;
}
