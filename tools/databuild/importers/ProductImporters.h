#pragma once

#include "databuild/CsvImporter.h"
#include "databuild/UniqueNames.h"

#include <map>

// What the player designs, sells and buys to wear.

namespace Korrin::CSVImporters {

class ProductBehaviourImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

/// The product sheet. It also tags the items and props of its products; a bad line costs only itself.
class AssetImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
    void ImportProduct(const Record& record);
    void Validate(const Record& record);
    void SetupTagging(const Record& record, const DB::Product& product);

    UniqueNames _names;
};

/// The look sheet. A look names its item by asset id, and tags every item of that asset.
class YouCustomizationImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
    int FindItemId(const Record& record);
    void TagItems(const Record& record, const DB::YouCustomization& look);
    void SetupTagging(const Record& record, DB::Item& item);

    UniqueNames _names;
    std::map<int, int> _lookOfItem;
};

}
