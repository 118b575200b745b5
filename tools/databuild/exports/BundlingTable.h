#pragma once

#include "databuild/ImportedData.h"
#include "foundation/sqlite/ISQLiteConnection.h"

namespace Korrin::CSVImporters {

/// Fills "bundle_download_info" from a finished database: every downloadable file, with the level from which a player
/// needs it. The game does not read that table, so the build leaves it empty.
class BundlingTable {
public:
    explicit BundlingTable(SQLite::ISQLiteConnection& connection);

    /// Rows that name a missing item or animation are logged and skipped.
    void Fill();

private:
    template <class Row> std::vector<Ptr<Row>> Table();
    void Add(std::string assetType, std::string fileName, int level, int ownerId = 0, std::string tag = {});
    void AddItem(const DB::Item& item, int level, DateTime dailyLimitedDate = {});
    void AddAnimation(int animationId, int level);
    bool AddFurniture(const DB::Furniture& furniture, int level);

    void SetupProducts();
    void SetupYouCustomization();
    void SetupPosesAndExpressions();
    void SetupBoutique();
    void SetupFurniture();
    void SetupSurfaces();
    void SetupContest();
    void SetupCharacters();
    void SetupDialogAnimations();
    void SetupDeals();
    void SetupMysterySets();
    void SetupPictures();

    SQLite::ISQLiteConnection& _connection;
    RowsById<DB::Item> _items;
    RowsById<DB::Animation> _animations;
    std::set<int> _characterItems;
    std::set<std::string> _listedFurniture;
    /// "seasonal" or "expired", for the boutiques that end.
    OrderedMap<int, std::string> _boutiqueTags;
};

}
