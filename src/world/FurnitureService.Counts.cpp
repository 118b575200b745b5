/*
 * Counts the player's furniture rows by type, manufacturer, deal, furniture id or tag. The public
 * methods pack their arguments into a CountFilter and hand it to one of two counters:
 * CountEverywhere for plain ids, CountWithTag when a tag expression has to match the piece's
 * colour. The two read a zero differently. To CountEverywhere boutique 0 means all boutiques and a
 * filter of 0 matches only the id 0, while to CountWithTag boutique 0 means the current one and a
 * filter of 0 matches everything. In both, a unique of 1 or more counts distinct furniture ids
 * instead of rows.
 */
#include "world/FurnitureService.h"

#include "controller/GameController.h"
#include "data/TagExpression.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/user/UserFurniture.h"

#include <set>

namespace Korrin::Services {
namespace {

// An empty filter lets every value through. A filter that holds 0 depends on the caller: against
// the value 7 it passes with zeroMatchesAll and fails without it, since 0 is then compared like
// any other id.
bool Holds(const std::optional<int>& filter, int value, bool zeroMatchesAll)
{
    return !filter || (zeroMatchesAll && *filter == 0) || *filter == value;
}

/// The tags of the colour a placed piece shows: that of its row, or the furniture's first for a row without one.
class ShownColour : public IAssetTag {
public:
    // The colour may be null; the getters below check for that, so a piece without a colour can
    // still be put to a tag expression.
    explicit ShownColour(Ptr<DB::FurnitureColor> colour) : _colour(std::move(colour)) {}

    // Without a colour the category is 0 and both tag sets are empty, so the expression is tested
    // against a piece that carries no tags.
    int GetMetaCategoryId() const override { return _colour ? _colour->MetaCategoryId : 0; }
    ColorTagIds GetColorTagIds() const override { return _colour ? _colour->GetColorTagIds() : ColorTagIds{}; }
    FeatureTagIds GetFeatureTagIds() const override { return _colour ? _colour->GetFeatureTagIds() : FeatureTagIds{}; }
    // From here on the answers are constant: only the category and the tags of the colour can tell
    // one piece from another in an expression.
    int GetBrandId() const override { return 0; }
    int GetCollectionId() const override { return 0; }
    int GetDealId() const override { return 0; }
    int GetSpecificId() const override { return 0; }
    int GetTypeId() const override { return 0; }

private:
    Ptr<DB::FurnitureColor> _colour;
};

}

// Walks all the player's rows once and tests each against the boutique and the four filters. Three
// rows with the furniture ids 5, 5 and 8 that pass give 3 with a unique of 0, and 2 with a unique
// of 1.
int FurnitureService::CountEverywhere(const CountFilter& filter, int unique, int boutiqueId) const
{
    int count = 0;
    std::set<int> seen;
    for (const auto& row : UserDataService->UserFurnitureList()) {
        const auto& info = row->Furniture;
        // A row whose furniture record is missing is skipped first, because the tests after it
        // read that record. Passing false to Holds keeps 0 an exact id here.
        if (!info || (boutiqueId != 0 && row->UserBoutiqueId != boutiqueId) ||
            !Holds(filter.Type, info->FurnitureTypeId, false) ||
            !Holds(filter.Manufacturer, info->ManufacturerId, false) || !Holds(filter.Deal, info->DealId, false) ||
            !Holds(filter.FurnitureId, info->FurnitureId, false))
            continue;
        if (unique < 1)
            ++count;
        else
            seen.insert(info->FurnitureId);
    }
    return unique < 1 ? count : static_cast<int>(seen.size());
}

// Narrows the rows in steps: one boutique, then one row for each furniture id if unique asks for
// it, then the tag and the filters. The filter's FurnitureId is not read here.
int FurnitureService::CountWithTag(const CountFilter& filter, const std::string& tag, int unique, int boutiqueId) const
{
    // Unlike in CountEverywhere, 0 stands for the boutique the player is in. With no game
    // controller the id stays 0 and goes into the lookup below as it is.
    if (boutiqueId == 0)
        boutiqueId = GameController::Instance() ? GameController::Instance()->CurrentBoutiqueId : 0;
    if (!UserDataService->GetUserBoutiqueByBoutiqueId(boutiqueId))
        return 0;
    auto rows = UserDataService->GetUserFurnitureListByBoutiqueId(boutiqueId);
    if (unique > 0) {
        std::set<int> seen;
        // The insert reports false for an id already seen, so the first row of each furniture id
        // stays and later ones go. This happens before the tag is tested, so it is the colour of
        // that first row that meets the expression. The list is a local copy, and erasing from it
        // leaves the service's own alone.
        std::erase_if(rows, [&](const Ptr<DB::UserFurniture>& row) { return !seen.insert(row->FurnitureId).second; });
    }
    // The tag "0" stands for no tag: the remaining rows are counted as they are, before the filter
    // or the furniture record is looked at.
    if (tag == "0")
        return UserDataService->GetBoutique(boutiqueId) ? static_cast<int>(rows.size()) : 0;
    // Built once ahead of the loop and shared by all rows; the tag "0" has already returned and
    // never gets here as an expression.
    const TagExpression expression(tag);
    int count = 0;
    for (const auto& row : rows) {
        const auto& info = row->Furniture;
        if (!info)
            continue;
        // The adapter is a temporary that lives until the match is done. Passing true to Holds
        // makes a 0 in the filter match any id, so callers may pass 0 for a part they don't care
        // about.
        if (expression.Matches(ShownColour(info->GetNowColor(row->FurnitureColorId))) &&
            Holds(filter.Type, info->FurnitureTypeId, true) && Holds(filter.Manufacturer, info->ManufacturerId, true) &&
            Holds(filter.Deal, info->DealId, true))
            ++count;
    }
    return count;
}

int FurnitureService::GetFurnitureCountByType(int furnitureTypeId, int unique, int boutiqueId) const
{
    // The fields left out of the initialiser stay empty and so don't restrict the count; the same
    // goes for the other callers below.
    return CountEverywhere({.Type = furnitureTypeId}, unique, boutiqueId);
}

int FurnitureService::GetFurnitureCountByManuId(int manuId, int unique, int boutiqueId) const
{
    return CountEverywhere({.Manufacturer = manuId}, unique, boutiqueId);
}

int FurnitureService::GetFurnitureCountByDealId(int dealId, int unique, int boutiqueId) const
{
    return CountEverywhere({.Deal = dealId}, unique, boutiqueId);
}

int FurnitureService::GetFurnitureCountByManuAndDeal(int manuId, int dealId, int unique, int boutiqueId) const
{
    return CountEverywhere({.Manufacturer = manuId, .Deal = dealId}, unique, boutiqueId);
}

int FurnitureService::GetFurnitureCountByTypeAndManu(int furnitureTypeId, int manuId, int unique, int boutiqueId) const
{
    return CountEverywhere({.Type = furnitureTypeId, .Manufacturer = manuId}, unique, boutiqueId);
}

int FurnitureService::GetFurnitureCountByTypeAndDeal(int furnitureTypeId, int dealId, int unique, int boutiqueId) const
{
    return CountEverywhere({.Type = furnitureTypeId, .Deal = dealId}, unique, boutiqueId);
}

int FurnitureService::GetFurnitureCountByTypeAndManuAndDeal(int furnitureTypeId, int manuId, int dealId, int unique,
                                                            int boutiqueId) const
{
    return CountEverywhere({.Type = furnitureTypeId, .Manufacturer = manuId, .Deal = dealId}, unique, boutiqueId);
}

int FurnitureService::GetFurnitureCountByFurnitureId(int fid, int boutiqueId) const
{
    // A unique count of a single furniture id could only be 0 or 1, so rows are counted.
    return CountEverywhere({.FurnitureId = fid}, 0, boutiqueId);
}

int FurnitureService::GetFurnitureCountByTag(const std::string& tag, int unique, int boutiqueId) const
{
    // With an empty filter the tag alone decides which pieces count.
    return CountWithTag({}, tag, unique, boutiqueId);
}

int FurnitureService::GetFurnitureCountByTypeAndTag(int furnitureTypeId, const std::string& tag, int unique,
                                                    int boutiqueId) const
{
    return CountWithTag({.Type = furnitureTypeId}, tag, unique, boutiqueId);
}

int FurnitureService::GetFurnitureCountByManuAndTag(int manuId, const std::string& tag, int unique,
                                                    int boutiqueId) const
{
    return CountWithTag({.Manufacturer = manuId}, tag, unique, boutiqueId);
}

int FurnitureService::GetFurnitureCountByDealAndTag(int dealId, const std::string& tag, int unique,
                                                    int boutiqueId) const
{
    return CountWithTag({.Deal = dealId}, tag, unique, boutiqueId);
}

int FurnitureService::GetFurnitureCountByTypeAndManuAndTag(int furnitureTypeId, int manuId, const std::string& tag,
                                                           int unique, int boutiqueId) const
{
    return CountWithTag({.Type = furnitureTypeId, .Manufacturer = manuId}, tag, unique, boutiqueId);
}

int FurnitureService::GetFurnitureCountByTypeAndDealAndTag(int furnitureTypeId, int dealId, const std::string& tag,
                                                           int unique, int boutiqueId) const
{
    return CountWithTag({.Type = furnitureTypeId, .Deal = dealId}, tag, unique, boutiqueId);
}

int FurnitureService::GetFurnitureCountByManuAndDealAndTag(int manuId, int dealId, const std::string& tag, int unique,
                                                           int boutiqueId) const
{
    return CountWithTag({.Manufacturer = manuId, .Deal = dealId}, tag, unique, boutiqueId);
}

int FurnitureService::GetFurnitureCountByTypeAndManuAndDealAndTag(int furnitureTypeId, int manuId, int dealId,
                                                                  const std::string& tag, int unique,
                                                                  int boutiqueId) const
{
    return CountWithTag({.Type = furnitureTypeId, .Manufacturer = manuId, .Deal = dealId}, tag, unique, boutiqueId);
}

// Picks the counter from the arguments. Ids of 0 or less are left out of the filter, so neither
// counter sees a 0 there. A type of 3 with no other id and the tag "0" ends in CountEverywhere
// with only the type set.
std::optional<int> FurnitureService::GetFurnitureCountByFilters(int furnitureTypeId, int manuId, int dealId,
                                                                const std::string& tag, int unique,
                                                                int boutiqueId) const
{
    CountFilter filter;
    if (furnitureTypeId > 0)
        filter.Type = furnitureTypeId;
    if (manuId > 0)
        filter.Manufacturer = manuId;
    if (dealId > 0)
        filter.Deal = dealId;
    // The choice of counter also settles what a boutiqueId of 0 covers: the current boutique with
    // a tag, all boutiques without one.
    if (tag != "0")
        return CountWithTag(filter, tag, unique, boutiqueId);
    // With neither an id nor a tag there is nothing to count by, and the empty result lets the
    // caller tell that from a count of 0.
    if (!filter.Type && !filter.Manufacturer && !filter.Deal)
        return std::nullopt;
    return CountEverywhere(filter, unique, boutiqueId);
}

}
