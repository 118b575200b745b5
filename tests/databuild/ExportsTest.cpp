/*
 * Checks what the build makes of the sheets for readers outside the game: the product time text,
 * the SQL scripts, and the table of files to download. Tests of the text functions hand them
 * products or rows made in place. The others put lines into a folder of sheets, run the build, and
 * then query the database or read the file it wrote, so Run has to succeed before a later step has
 * something to look at. The table of files to download is filled by a further call after Run,
 * inside a transaction.
 */
#include "databuild/SheetsTest.h"

#include "controller/GameController.h"
#include "data/catalogue/Product.h"
#include "data/contests/ContestRequirement.h"
#include "databuild/exports/BundlingTable.h"
#include "databuild/exports/ProductTimeExport.h"
#include "databuild/exports/ServerSql.h"
#include "engine/scene/SceneObject.h"
#include "support/game/FoundationTest.h"

using testing::HasSubstr;

class Exports : public SheetsTest {};

using ProductTimes = FoundationTest;
using Korrin::CSVImporters::ProductTimeExport;

TEST_F(ProductTimes, TheBoostIsTheRunningGamesWhileTheFormulaKeepsItsOwnNumbers)
{
    const auto product = New<DB::Product>();
    product->ProductId = 7, product->Name = "Tee", product->Quantity = 20, product->CustomersPerHour = 5;
    const std::vector<Ptr<DB::Product>> products{product};
    // 20 pieces at 5 customers an hour last 14400 s, the 4h0m0s. No controller has been made in
    // this test yet, and the boosted time agrees with a pace of 1.25 over the first 7200 s: they
    // shrink to 7200 / 1.25 = 5760 s, the other 7200 s stay, and 12960 s is 3h36m0s.
    EXPECT_THAT(ProductTimeExport(products), HasSubstr("\n7,Tee,0,20,5,4h0m0s,3h36m0s,0,0\n"));

    // Twice as fast for the first hour: 1800 s for that hour, and the other three hours at the normal pace.
    const auto game = SceneObject::Create("GameController")->AddComponent<GameController>();
    game->SellFasterSpeedupPercent = 2, game->SellFasterTimePeriodN = 3600;
    const std::string text = ProductTimeExport(products);
    EXPECT_THAT(text, HasSubstr("\n7,Tee,0,20,5,4h0m0s,3h30m0s,0,0\n"));
    // The formula row is fixed text: it goes on naming 1.25 and 7200 while the controller holds 2
    // and 3600, so in such a game the row does not explain the times beneath it.
    EXPECT_THAT(text, HasSubstr("((normal product time / 1.25)+(7200/normal product time))"));
}

// The sheet's head, a product whose time is the boost's whole stretch (all of it faster), a name without its commas,
// and a product that no customer buys, which stops the sheet.
TEST_F(ProductTimes, TheSheetHasItsHeadAndLinesAndStopsAtAProductThatNeverSells)
{
    const auto product = New<DB::Product>();
    // 10 pieces at 5 customers an hour last 7200 s: 7200 / 1.25 = 5760 s, or 1h36m0s, and the
    // total is 10 * 12 = 120. Cells are written without quotes, so a comma left in the name would
    // shift the cells after it.
    product->ProductId = 3, product->Name = "Tee, Mint", product->Quantity = 10, product->CustomersPerHour = 5;
    product->SellPricePerPiece = 12, product->OrderCost = 40;
    const std::string text = ProductTimeExport({product});
    EXPECT_THAT(text, testing::StartsWith("id,name,sell price per piece,quantity,customer per hour,normal product "
                                          "time,speedup product time,OrderCost,Total sell price\nformula,,,,,"));
    EXPECT_THAT(text,
                testing::EndsWith(",,quantity * sell price per piece\n\n3,Tee Mint,12,10,5,2h0m0s,1h36m0s,40,120\n"));
    // Quantity over customers per hour has no finite value at 0, so the export throws and the
    // caller gets no half-written text.
    product->CustomersPerHour = 0;
    EXPECT_ANY_THROW(ProductTimeExport({product}));
}

TEST(ServerSql, NoValueEscapesItsQuotes)
{
    // A quote is doubled, and a backslash gets a blank behind it. Where a server reads a backslash
    // as an escape, the one that ends a value would otherwise take the closing quote with it. Null
    // becomes an empty text, and numbers are quoted like texts.
    EXPECT_EQ(ServerSql::Row({"O'Neil", R"(a\'b)", R"(end\)", nullptr, 0.5, 7}),
              R"(('O''Neil','a\ ''b','end\ ','','0.5','7'))");
}

TEST(ServerSql, SplitsLongTablesAndSkipsEmptyOnes)
{
    // No rows give no text at all, because a REPLACE with nothing after VALUES is no statement. Of
    // 503 rows one is left over for the last statement, so the statements before it hold 502
    // between them.
    EXPECT_EQ(ServerSql::Replace("t", "a", {}), "");
    EXPECT_THAT(ServerSql::Replace("t", "a", std::vector<std::string>(503, "('1')")),
                testing::EndsWith("('1'),\n('1');\n\nREPLACE INTO t (a) VALUES \n('1');\n\n"));
    // The catalogue's later statements open without the blank.
    EXPECT_THAT(ServerSql::Replace("t", "a", std::vector<std::string>(503, "('1')"), ServerSql::RowsPerStatement, "\n"),
                testing::AllOf(testing::StartsWith("REPLACE INTO t (a) VALUES \n('1'),\n"),
                               testing::EndsWith("('1');\n\nREPLACE INTO t (a) VALUES\n('1');\n\n")));
}

TEST_F(Exports, TheUpdateScriptRebuildsItsTables)
{
    ASSERT_TRUE(Run());
    // Offsets pass through decimal text in the script, so they are compared at six places rather
    // than bit by bit.
    const std::string query =
        R"(name, order_cost, round(offset_y, 6) from product union all select display_name, "order", 0 from category)";
    const std::string before = Select(query);
    Database().Execute("delete from product");
    Database().Execute("delete from category");
    // The statements are parted where the script ends them, at a semicolon and an empty line. The
    // piece after the last of these is empty and has to be dropped before it is executed.
    for (const std::string& statement :
         Strings::Split(File::ReadAllText(Folder / "sql_update.sql"), ";\n\n", Strings::Empty::Remove))
        Database().Execute(statement);
    EXPECT_EQ(Select(query), before);
}

TEST_F(Exports, DescribeTheCatalogueForToolsAndDesigners)
{
    Add("Product", {{"ProductId", "1"},
                    {"ItemName", "Slow, Steady"},
                    {"ItemId", ""},
                    {"PropsId", "1"},
                    {"Quantity", "24"},
                    {"CustomersPerMinute", "0.1"},
                    {"SellPricePerPiece", "10"},
                    {"OrderCostInt", "99"}});
    Add("DealContents", {{R"(ContentType("SpecialDeal"/"VIP"))", "VIP"},
                         {"DealId/VIPLevel", "3"},
                         {"Type", "FloorTile"},
                         {"UnlockId", "2"}});
    ASSERT_TRUE(Run());

    // 0.1 customers a minute are 6 an hour, and 24 pieces last 24 / 6 = 4 hours. The total is 24 *
    // 10 = 240. The name loses its comma here, while the quoted SQL cell below keeps it.
    EXPECT_THAT(File::ReadAllText(Folder / "ProductTime.txt"),
                HasSubstr("\n\n1,Slow Steady,10,24,6,4h0m0s,3h36m0s,99,240\n"));
    const std::string script = File::ReadAllText(Folder / "sql_contest_tool_data.sql");
    EXPECT_THAT(script, HasSubstr("('801','Tea Dress','0','1','2','0','0','0','0','0','0','1','1','0','50','0','7',"));
    EXPECT_THAT(script, HasSubstr("('2','Honey Oak','3','1','0','0','1','0','0','4','9',"));
    EXPECT_THAT(script, HasSubstr("('1','Slow, Steady','0','1','0','0','0','0','0','0','0','0','65',"));
    EXPECT_THAT(script, HasSubstr("TRUNCATE TABLE contest_requirement; \n"));
    EXPECT_THAT(script, HasSubstr("TRUNCATE TABLE contest_requirement_content; \n"));
    // A folder that cannot be written to is answered with false, not with an exception.
    EXPECT_FALSE(Build.GeneratingContestToolSql(Folder / "app.db", Folder / "no such folder"));
}

TEST_F(Exports, APropsProductSpeaksForItsItemAndAContestThatCannotBeReadFailsTheStepButNotTheScript)
{
    ASSERT_TRUE(Run());
    // The first product of the Tea Dress makes it a VIP and quest item; a later props product of it says otherwise.
    Database().Execute("update product set min_vip_level = 2, unlock_quest_id = 5 where item_id = 801");
    // The added product has a higher id and takes over the item's line: the name becomes Tea Set
    // and the cost 7 instead of 50. The other cells expected below are those of the untouched Tea
    // Dress, so the 2 and the 5 set above leave no trace.
    Database().Execute("insert into product (product_id, item_id, props_id, name, is_hidden, design_cost, "
                       "gem_design_cost, unlock_level, min_vip_level, unlock_quest_id) "
                       "values (99999, 801, 1, 'Tea Set', 0, 7, 0, 1, 0, 0)");
    Database().Execute("update contest set reward_great_value = 'gown' where contest_id = 30001");
    // The log is emptied and the count taken before the call, so that what is checked afterwards
    // comes from this call and not from Run.
    Logged.clear();
    const int problems = Build.ProblemCount();
    // The step fails, so the build's status is 1, but the script is still written whole.
    EXPECT_FALSE(Build.GeneratingContestToolSql(Folder / "app.db", Folder.Path()));
    EXPECT_GT(Build.ProblemCount(), problems);

    const std::string script = File::ReadAllText(Folder / "sql_contest_tool_data.sql");
    EXPECT_THAT(script, HasSubstr("('801','Tea Set','0','1','2','0','0','0','0','0','0','1','1','0','7','0','7',"));
    EXPECT_THAT(script, HasSubstr("('99999','Tea Set','0','1',"));
    EXPECT_THAT(Logged, HasSubstr("contest at 30001 have error"));
}

TEST_F(Exports, AWholeTableBecomesInsertStatementsOf500Rows)
{
    ASSERT_TRUE(Run());
    Database().Execute("delete from contest_requirement");
    // Makes the ids 1 to 501, one more than a statement holds. Row 1 alone has a message, and that
    // one contains a quote; the others have null there.
    Database().Execute("with recursive n(i) as (select 1 union all select i + 1 from n where i < 501) "
                       "insert into contest_requirement (contest_requirement_id, contest_id, message) "
                       "select i, i, case when i = 1 then 'it''s' end from n");
    ServerSql::InsertExport exported;
    const auto& table = Korrin::Models::DB::ContestRequirement::Schema();
    const std::string head = exported.ExportQuery(Database(), table);

    EXPECT_THAT(head, testing::StartsWith("INSERT INTO contest_requirement (contest_requirement_id,contest_id,"));
    EXPECT_THAT(head, testing::EndsWith(") VALUES "));
    // 501 rows make one statement of 500 and one of a single row. Counting the pieces between
    // "),(" counts rows only as long as no cell contains that text.
    ASSERT_EQ(exported.Results.size(), 2);
    EXPECT_THAT(exported.Results[0], testing::StartsWith(head + "('1','1',"));
    EXPECT_THAT(exported.Results[0], HasSubstr("'it''s'"));
    EXPECT_THAT(exported.Results[0], testing::EndsWith("'');"));
    EXPECT_EQ(Strings::Split(exported.Results[0], "),(").size(), 500);
    EXPECT_THAT(exported.Results[1], testing::StartsWith(head + "('501','501',"));
    EXPECT_EQ(exported.Query, head);

    // An empty table returns an empty head but leaves Results as the earlier call filled it. A
    // caller has to judge by the returned head, not by the size of Results.
    Database().Execute("delete from contest_requirement");
    EXPECT_EQ(exported.ExportQuery(Database(), table), "");
    EXPECT_EQ(exported.Results.size(), 2);
}

TEST_F(Exports, AVideoRequestsFaceIsListedFromItsLevelEvenPastTheNeverLevel)
{
    const std::string config = SheetPath("GeneralConfig");
    const std::string text = File::ReadAllText(config);
    // The replacement below does nothing when the line is not found, so its presence is made sure
    // of first.
    ASSERT_NE(text.find("Y,VideoRequestLevel,4\n"), std::string::npos);
    File::WriteAllText(config, Strings::Replace(text, "Y,VideoRequestLevel,4\n", "Y,VideoRequestLevel,1500\n"));
    // The animation's own id and its asset's id differ, such as 100708 and 708. The table is asked
    // for 708, so its bundle id is the asset's.
    for (const std::string id : {"337", "610", "7", "8", "708"})
        Add("Animation", {{"AnimationId", "100" + id}, {"AssetLibraryAnimationId", id}});
    // A face that only the video request's dialog shows.
    Add("Dialog",
        {{"SlideshowTag", "Open-Video"}, {"Order", "2"}, {"Face1", "708"}, {"Face2", "701"}, {"Face3", "701"}});
    ASSERT_TRUE(Run());
    Database().RunInTransaction([&] { Korrin::CSVImporters::BundlingTable(Database()).Fill(); });
    EXPECT_EQ(Select("unlock_level from bundle_download_info where asset_type = 'animation' and bundle_id = 708"),
              "1500");
}

TEST_F(Exports, TheBundlingTableListsFilesFromTheLevelThatNeedsThem)
{
    for (const std::string id : {"337", "610", "7", "8"})
        Add("Animation", {{"AnimationId", "100" + id}, {"AssetLibraryAnimationId", id}});
    Add("Boutique",
        {{"BoutiqueId", "3"}, {"BoutiqueName", "Pop-up"}, {"DefaultWallpaperId", "12"}, {"EndTime", "1/1/2020"}});
    ASSERT_TRUE(Run());
    Database().RunInTransaction([&] { Korrin::CSVImporters::BundlingTable(Database()).Fill(); });
    EXPECT_EQ(Select("unlock_level, brand from bundle_download_info where file_name = 'Wallpaper.GildedDots'"),
              "1|expired");
    EXPECT_EQ(Select("unlock_level from bundle_download_info where asset_type = 'animation' and bundle_id = 901"), "3");
    // The files of a kind are listed together, in passes over the table: the poses' animations before any of their
    // thumbnails, each contest's reward before any mood board, the characters' thumbnails before what they wear; and
    // a brand's two pictures side by side.
    const auto isBefore = [&](const std::string& first, const std::string& second) {
        // The last row of the first group is compared with the first row of the second, so a 1
        // means that the groups do not overlap. If one group is empty the comparison is null, and
        // the expected "1" is not met.
        return Select(fmt::format("(select max(bundle_download_info_id) from bundle_download_info where {}) < (select "
                                  "min(bundle_download_info_id) from bundle_download_info where {})",
                                  first, second));
    };
    EXPECT_EQ(Select("count(*) from bundle_download_info where asset_type = 'animation' and bundle_download_info_id "
                     "between (select min(bundle_download_info_id) from bundle_download_info where file_name like "
                     "'Pose/icon/%') and (select max(bundle_download_info_id) from bundle_download_info where "
                     "file_name like 'Pose/icon/%')"),
              "0");
    EXPECT_EQ(isBefore("asset_type = 'contest_item_thumbnail'", "asset_type = 'contest_image_moodboard'"), "1");
    EXPECT_EQ(isBefore("asset_type = 'contest_image_moodboard'", "asset_type = 'contest_image_tip'"), "1");
    // Worn items can also be listed earlier for another reason. The second group is therefore
    // limited to those that follow the first character thumbnail.
    EXPECT_EQ(isBefore("asset_type = 'character_thumbnail'",
                       "asset_type = 'item' and bundle_id in (select item_id from character_item) and "
                       "bundle_download_info_id > (select min(bundle_download_info_id) from bundle_download_info "
                       "where asset_type = 'character_thumbnail')"),
              "1");
    const auto brands = Strings::Split(
        Select(
            "file_name from bundle_download_info where asset_type = 'brand' order by bundle_download_info_id limit 2"),
        ';');
    ASSERT_EQ(brands.size(), 2u);
    // The second of a brand's two pictures has the first one's name with "_small" before the
    // ending.
    EXPECT_EQ(Strings::Replace(brands[0], ".png", "_small.png"), brands[1]);
}
