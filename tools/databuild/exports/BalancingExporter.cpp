/*
 * Turns the finished database into two SQL scripts, one for the catalogue tables and one that
 * inserts or updates contests row by row. GenerateBundlingTable drives the work: it creates the
 * bundle table, checks the animation ids and only then writes, so a repeated id leaves both files
 * untouched. The two script methods only read through the shared connection and return text.
 */
#include "databuild/exports/BalancingExporter.h"

#include "data/boutique/Boutique.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Animation.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/ColorTag.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/FeatureTag.h"
#include "data/catalogue/MetaCategory.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "data/catalogue/YouCustomization.h"
#include "data/downloads/BundleDownloadInfo.h"
#include "data/economy/MysterySet.h"
#include "data/economy/RewardDealSet.h"
#include "data/economy/SpecialDeal.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/quests/SlideBG.h"
#include "databuild/exports/ServerSql.h"
#include "foundation/sqlite/TableQuery.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"

#include <set>

namespace Korrin::CSVImporters {

namespace {

// The fold over the comma runs from left to right, so the tables stand in the script in the order
// of the template arguments.
template <class... Rows> std::string ReplaceTables(SQLite::ISQLiteConnection& connection)
{
    std::string script;
    ((script += ServerSql::ReplaceTable(connection, Rows::Schema())), ...);
    return script;
}

}

void BalancingExporter::GenerateBundlingTable(const std::string& folder)
{
    _connection.CreateTable<DB::BundleDownloadInfo>();
    std::set<int> animationIds;
    for (const auto& animation : _connection.Table<DB::Animation>().ToList()) {
        // BundlingTable keys the animations by this id, so it must name a single row. With the ids
        // 7, 9 and 7 the third insert fails and the build stops here.
        if (!animationIds.insert(animation->AssetLibraryAnimationId).second)
            throw KeyError("Two animations have the AssetLibraryAnimationId {}", animation->AssetLibraryAnimationId);
    }
    File::WriteAllText(Path::Join(folder, "sql_update.sql"), CatalogueScript());
    File::WriteAllText(Path::Join(folder, "sql_contest_update.sql"), ContestScript());
}

std::string BalancingExporter::CatalogueScript()
{
    return ReplaceTables<DB::Product, DB::Furniture, DB::YouCustomization, DB::FloorTile, DB::Wallpaper, DB::Pose,
                         DB::Boutique, DB::FeatureTag, DB::SpecialDeal, DB::VIPLevelConfig, DB::MysterySet, DB::Props,
                         DB::SlideBG, DB::Category, DB::Brand, DB::FurnitureType, DB::Expression, DB::MetaCategory,
                         DB::ColorTag, DB::RewardDealSet>(_connection);
}

std::string BalancingExporter::ContestScript()
{
    // This one list serves the select, the insert's column list and the update part. A column
    // added here reaches all three, and it must exist both in the local contest table and in the
    // server's.
    const std::vector<std::string> columns{"contest_id",
                                           "detail",
                                           "vote_description",
                                           "contest_type",
                                           "reward_participant_type",
                                           "reward_good_type",
                                           "reward_great_type",
                                           "brand",
                                           "title",
                                           "classification",
                                           "start_time",
                                           "end_time",
                                           "start_timestamp",
                                           "end_timestamp",
                                           "max_voting",
                                           "max_voting_per_player",
                                           "reward_participant_value",
                                           "reward_good_value",
                                           "reward_great_value",
                                           "reward_item_name",
                                           "unlock_level",
                                           "max_level",
                                           "moodboard_bg_id",
                                           "fashion_bg_id"};
    const std::string columnList = Strings::Join(",", columns);

    std::string script;
    for (const auto& row : _connection.Query(fmt::format("SELECT {} from contest", columnList))) {
        std::vector<std::string> updates;
        // Names and values are paired by position: row.at(i) belongs to columns.at(i) because the
        // select asks for the columns in this same order.
        for (size_t i = 0; i < columns.size(); ++i)
            updates.push_back(fmt::format("{} = {} ", columns.at(i), ServerSql::Quoted(row.at(i))));
        // Each contest gets its own statement. Where the key is already taken, the row there is
        // updated with the same values instead of the insert failing. Without contests the script
        // is empty, and its file is still written.
        script += fmt::format("INSERT INTO `vessa_qoxa`.`contest` ({}) VALUES \n{} ON DUPLICATE KEY UPDATE {};\n",
                              columnList, ServerSql::Row(row), Strings::Join(",", updates));
    }
    return script;
}

}
