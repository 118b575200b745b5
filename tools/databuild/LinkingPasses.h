#pragma once

#include "databuild/BuildLog.h"
#include "databuild/ImportedData.h"

namespace Korrin::CSVImporters {

/// Derives what no single sheet holds: the layers of each item, the tags in its ItemType that tell where it is used,
/// the collections and deals of what can be unlocked, and the furniture of the first boutique.
class LinkingPasses {
public:
    LinkingPasses(ImportedData& data, BuildLog& log);

    /// Runs once, after the last sheet, and stores the products, items and props.
    void Run();

private:
    template <class Row> std::vector<Ptr<Row>> Table() const;

    void LinkLayers();
    void LinkProduct(DB::Product& product);
    void LinkLook(const DB::YouCustomization& look);
    void LinkCollection(const DB::MysterySetContent& content);
    void LinkDeal(const DB::SpecialDealContent& content);
    void LinkContest(const DB::Contest& contest);
    void CreateDefaultFurniture();

    /// Null when the content is no item, or no item has that id.
    Ptr<DB::Item> TagItem(std::string_view contentType, int itemId, std::string_view tag);
    /// False when the item's category is missing.
    bool CopyCategory(DB::Item& item) const;

    ImportedData& _data;
    BuildLog& _log;
    RowsById<DB::Category> _categories;
};

}
