#include "databuild/SheetsTest.h"

#include "databuild/exports/BundlingTable.h"
#include "databuild/exports/ServerSql.h"

using testing::HasSubstr;

class Exports : public SheetsTest {};

TEST(ServerSql, NoValueEscapesItsQuotes)
{
    EXPECT_EQ(ServerSql::Row({"O'Neil", R"(a\'b)", R"(end\)", nullptr, 0.5, 7}),
              R"(('O''Neil','a\ ''b','end\ ','','0.5','7'))");
}

TEST(ServerSql, SplitsLongTablesAndSkipsEmptyOnes)
{
    EXPECT_EQ(ServerSql::Replace("t", "a", {}), "");
    EXPECT_THAT(ServerSql::Replace("t", "a", std::vector<std::string>(503, "('1')")),
                testing::EndsWith("('1'),\n('1');\n\nREPLACE INTO t (a) VALUES \n('1');\n\n"));
}

TEST_F(Exports, TheUpdateScriptRebuildsItsTables)
{
    ASSERT_TRUE(Run());
    const std::string query =
        R"(name, order_cost, round(offset_y, 6) from product union all select display_name, "order", 0 from category)";
    const std::string before = Select(query);
    Database().Execute("delete from product");
    Database().Execute("delete from category");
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

    EXPECT_THAT(File::ReadAllText(Folder / "ProductTime.txt"),
                HasSubstr("\n\n1,Slow Steady,10,24,6,4h0m0s,3h36m0s,99,240\n"));
    const std::string script = File::ReadAllText(Folder / "sql_contest_tool_data.sql");
    EXPECT_THAT(script, HasSubstr("('801','Tea Dress','0','1','2','0','0','0','0','0','0','1','1','0','50','0','7',"));
    EXPECT_THAT(script, HasSubstr("('2','Honey Oak','3','1','0','0','1','0','0','4','9',"));
    EXPECT_THAT(script, HasSubstr("('1','Slow, Steady','0','1','0','0','0','0','0','0','0','0','65',"));
    EXPECT_THAT(script, HasSubstr("TRUNCATE TABLE contest_requirement; \n"));
    EXPECT_THAT(script, HasSubstr("TRUNCATE TABLE contest_requirement_content; \n"));
    EXPECT_FALSE(Build.GeneratingContestToolSql(Folder / "app.db", Folder / "no such folder"));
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
}
