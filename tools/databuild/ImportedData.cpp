/*
 * Answers two lookups over the imported data, one from the items kept in memory by asset and one
 * by a query on the database.
 */
#include "databuild/ImportedData.h"

#include "data/economy/ChicChoice.h"
#include "foundation/sqlite/TableQuery.h"

namespace Korrin::CSVImporters {

const std::vector<Ptr<DB::Item>>& ImportedData::ItemsSharing(int assetId) const
{
    // Static, so that the reference handed out for an unknown asset outlives the call.
    static const std::vector<Ptr<DB::Item>> none;
    const auto found = ItemsOf3DAsset.find(assetId);
    return found == ItemsOf3DAsset.end() ? none : found->second;
}

int ImportedData::ChicChoiceOfDeal(int dealId) const
{
    using DB::ChicChoice;
    const auto choice = Connection->Table<ChicChoice>()
                            .Where(&ChicChoice::DealId, dealId)
                            .OrderBy(&ChicChoice::ChicChoiceId)
                            .FirstOrDefault();
    return choice && dealId > 0 ? choice->ChicChoiceId : 0;
}

}
