#include "databuild/SheetsTest.h"

#include "databuild/TemplateCheck.h"

#include <filesystem>
#include <sys/wait.h>

/// The program itself, run on a copy of the starter sheets as the build runs it.
class Tool : public SheetsTest {
protected:
    int Build()
    {
        const int status =
            std::system(fmt::format("cd '{}' && '{}/qoxa-databuild' --sheets sheets --out app.db >stdout 2>stderr",
                                    Folder.Path(), BuildFolder())
                            .c_str());
        return WEXITSTATUS(status);
    }

    std::vector<std::string> Lines(const std::string& file) const { return File::ReadAllLines(Folder / file); }
};

TEST_F(Tool, BuildsTheDatabaseAndTheExportsAndCountsEachSheet)
{
    // A build killed before its rename leaves the draft of the database beside it; the next one is not misled by it.
    File::WriteAllText(Folder / "app.db.building", "killed");
    ASSERT_EQ(Build(), 0) << File::ReadAllText(Folder / "stderr");
    EXPECT_FALSE(File::Exists(Folder / "app.db.building"));
    const auto sheets = Lines("stdout");
    EXPECT_THAT(sheets, testing::Contains("    90  Qoxa Balancing - Level.csv"));
    EXPECT_THAT(sheets, testing::Contains("   324  Qoxa Challenges 2.0 - Challenges.csv"));
    // Each sheet once, the three that two steps read included.
    EXPECT_EQ(sheets.size(), Directory::Files(Folder / "sheets").size());
    for (const std::string& line : Lines("stderr"))
        EXPECT_FALSE(line.starts_with("error") || line.starts_with("exception")) << line;
    for (const std::string file :
         {"sql_update.sql", "sql_contest_update.sql", "sql_contest_tool_data.sql", "ProductTime.txt"})
        EXPECT_TRUE(File::Exists(Folder / file)) << file;
    // Also the tables that no sheet fills.
    EXPECT_EQ(Select("group_concat(name) from (select name from sqlite_master where name in ('style_tag', "
                     "'furniture_level_limit', 'bundle_download_info', 'test_asset', 'contest') order by 1)"),
              "bundle_download_info,contest,furniture_level_limit,style_tag,test_asset");
}

TEST_F(Tool, NamesWhatEndedTheBuildAndKeepsTheOldOutput)
{
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { File::AppendAllText(SheetPath("Level"), "Y,91,100,1000,12a\n"); },
         "sheets/Qoxa Balancing - Level.csv:92: column \"RewardGem\": FormatError: ParseInt failed: 12a"},
        {[&] { File::AppendAllText(SheetPath("Level"), "Y,91,100,1000,\"2,5\"\n"); },
         "sheets/Qoxa Balancing - Level.csv:92: column \"RewardGem\": FormatError: \"2,5\" is not a number: a comma "
         "may only group thousands"},
        {[&] { File::AppendAllText(SheetPath("Level"), "Y,1,20,1500,20\n"); },
         "sheets/Qoxa Balancing - Level.csv:92: column \"Level\": this line repeats the Level 1 of line 2, and each "
         "line must have its own"},
        {[&] { File::Delete(SheetPath("Mannequin")); }, "Qoxa Balancing - Mannequin.csv"},
    };
    File::WriteAllText(Folder / "app.db", "old");
    for (const auto& [spoil, complaint] : cases) {
        spoil();
        EXPECT_EQ(Build(), 1) << complaint;
        EXPECT_THAT(File::ReadAllText(Folder / "stderr"), testing::HasSubstr(complaint));
        EXPECT_EQ(File::ReadAllText(Folder / "app.db"), "old");
        EXPECT_FALSE(File::Exists(Folder / "sql_update.sql"));
        for (const std::string& sheet : Directory::Files(SourceFolder() + "/content/sheets"))
            File::Copy(sheet, Folder / ("sheets/" + Path::FileName(sheet)), true);
    }
}

// The content build reads every template as the game does; a broken screen stops it, named by its file and line,
// and so does each other broken one.
TEST_F(Tool, ReadsEveryTemplateAndStopsAtABrokenScreen)
{
    const auto readTemplates = [&] {
        const int status =
            std::system(fmt::format("cd '{}' && '{}/qoxa-databuild' --templates content >stdout 2>stderr",
                                    Folder.Path(), BuildFolder())
                            .c_str());
        return WEXITSTATUS(status);
    };
    Directory::Create(Folder / "content");
    for (const char* folder : Korrin::CSVImporters::TemplateFolders)
        if (Directory::Exists(SourceFolder() + "/content/" + folder))
            std::filesystem::copy(SourceFolder() + "/content/" + folder, Folder / (std::string("content/") + folder),
                                  std::filesystem::copy_options::recursive);
    ASSERT_EQ(readTemplates(), 0) << File::ReadAllText(Folder / "stderr");

    const std::vector<std::string> screens =
        Directory::Files(Folder / "content/views", "*.xml", Directory::Search::Recursive);
    ASSERT_GE(screens.size(), 2u);
    for (const std::string& screen : {screens[0], screens[1]}) {
        // Cut off in the middle, as a failed save leaves it.
        const std::string text = File::ReadAllText(screen);
        File::WriteAllText(screen, text.substr(0, text.size() / 2));
    }
    EXPECT_EQ(readTemplates(), 1);
    const std::string errors = File::ReadAllText(Folder / "stderr");
    for (const std::string& screen : {screens[0], screens[1]})
        EXPECT_THAT(errors, testing::ContainsRegex(screen.substr(Folder.Path().size() + 1) + ":[0-9]+: ")) << errors;
    EXPECT_THAT(errors, testing::HasSubstr("2 of the templates"));
}

namespace {

/// Every file that a build left in `folder`, but for the sheets and what the tool printed, with its bytes.
std::map<std::string, std::string> Output(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const std::string& file : Directory::Files(folder, "*", Directory::Search::Recursive)) {
        const std::string name = file.substr(folder.size() + 1);
        if (!name.starts_with("sheets/") && name != "stdout" && name != "stderr")
            files.emplace(name, File::ReadAllText(file));
    }
    return files;
}

/// Sets one cell of a line of a sheet, the header line being 1. `written` stands in the file as it is, unquoted.
void SetCell(const std::string& sheet, size_t line, const std::string& header, const std::string& value,
             const std::string& written = {})
{
    std::vector<std::string> lines = File::ReadAllLines(sheet);
    CsvReader reader(lines.at(0) + "\n" + lines.at(line - 1) + "\n");
    ASSERT_TRUE(reader.Next());
    const auto column = std::ranges::find(reader.Headers(), header) - reader.Headers().begin();
    ASSERT_LT(static_cast<size_t>(column), reader.Headers().size()) << header;
    std::vector<std::string> cells = Mapped(reader.Cells(), [](const OptionalText& cell) { return cell.OrEmpty(); });
    cells.at(column) = written.empty() ? value : "\x01";
    lines.at(line - 1) = Strings::Replace(ToCsvLine(cells), "\x01", written);
    File::WriteAllLines(sheet, lines);
}

/// Takes a column out of the header line and out of every line.
void RemoveColumn(const std::string& sheet, const std::string& header)
{
    std::vector<std::string> lines = File::ReadAllLines(sheet);
    CsvReader reader(File::ReadAllText(sheet));
    const auto column = std::ranges::find(reader.Headers(), header) - reader.Headers().begin();
    std::vector<std::string> kept = reader.Headers();
    kept.erase(kept.begin() + column);
    std::vector<std::string> written{ToCsvLine(kept)};
    while (reader.Next()) {
        kept = Mapped(reader.Cells(), [](const OptionalText& cell) { return cell.OrEmpty(); });
        if (static_cast<size_t>(column) < kept.size())
            kept.erase(kept.begin() + column);
        written.push_back(ToCsvLine(kept));
    }
    File::WriteAllLines(sheet, written);
}

std::vector<std::string> Names(const std::map<std::string, std::string>& files)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files)
        names.push_back(name);
    return names;
}

}

// A mistake in the shipped sheets fails the build at its file, line and column, and every output of the build, the
// database, the servers' scripts and the back end's files, stays as the last good build left it.
TEST_F(Tool, AMistakeInTheSheetsLeavesTheLastGoodOutputByteForByte)
{
    ASSERT_EQ(Build(), 0) << File::ReadAllText(Folder / "stderr");
    const auto good = Output(Folder.Path());
    ASSERT_TRUE(good.contains("app.db") && good.contains("sql_update.sql") && good.contains("server/configs.json"));

    const std::string product = "sheets/Product - Qoxa - Product.csv";
    const std::pair<std::function<void()>, std::string> cases[] = {
        // A misspelt header would read every order time as 0.
        {[&] { SetCell(SheetPath("Product"), 1, "OrderTime", "OrderTme"); },
         product + ":1: column \"OrderTme\": column 15 of the header line is no column that the build reads: it "
                   "may be a misspelling of \"OrderTime\""},
        {[&] { RemoveColumn(SheetPath("Product"), "SellPricePerPiece"); },
         product + ":1: column \"SellPricePerPiece\": the sheet lacks this column, which the build reads"},
        {[&] { SetCell(SheetPath("Furni"), 5, "FurnitureId", ""); },
         "sheets/Qoxa Balancing - Furni.csv:5: column \"FurnitureId\": the cell is empty, and the game needs it"},
        {[&] { File::AppendAllText(SheetPath("Item"), File::ReadAllLines(SheetPath("Item")).at(2) + "\n"); },
         fmt::format("sheets/Item - Qoxa - Item.csv:{}: column \"ItemId\": this line repeats the ItemId 20101 of "
                     "line 3, and each line must have its own",
                     File::ReadAllLines(SheetPath("Item")).size() + 1)},
        {[&] { SetCell(SheetPath("Furni"), 4, "FurnitureId", "1"); },
         "sheets/Qoxa Balancing - Furni.csv:4: column \"FurnitureId\": this line repeats the FurnitureId 1 of line 2"},
        {[&] { SetCell(SheetPath("EndlessTreasureContent"), 2, "RewardTypeId", "13"); },
         "sheets/Qoxa Balancing - EndlessTreasureContent.csv:2: column \"RewardTypeId\": RewardTypeId \"13\" is not a "
         "kind of reward that a step gives, from 1 to 12"},
        // A product takes its category from its prop: a prop that is not there leaves nothing to link.
        {[&] { SetCell(SheetPath("Product"), 121, "PropsId", "999"); },
         product + ":121: column \"PropsId\": PropsId 999 names no marked line of \"Qoxa Balancing - Props.csv\", "
                   "whose PropsId it must be"},
        // A sheet that the game needs, emptied or left with its header alone, is named; the lines that name it are
        // not each told.
        {[&] { File::WriteAllText(SheetPath("Boutique"), ""); },
         "sheets/Qoxa Balancing - Boutique.csv:1: column \"Import\": the sheet is empty, and the game needs its "
         "lines"},
        {[&] { Empty("Customers"); },
         "sheets/Qoxa Balancing - Customers.csv:1: column \"CustomerNameId\": the sheet has no line marked Y under "
         "Import, and the game needs its lines"},
        {[&] { Empty("Product"); },
         product + ":1: column \"ProductId\": the sheet has no line marked Y under Import, and the game needs its "
                   "lines"},
        // An unquoted decimal comma moves every cell after it one column on.
        {[&] { SetCell(SheetPath("Product"), 2, "CustomersPerMinute", "", "3,33"); },
         product + ":2: column \"CustomersPerMinute\": this line has 41 cells where the header line has 40 columns: "
                   "if \"3,33\" is one number, write its decimal point \".\""},
    };
    for (const auto& [spoil, complaint] : cases) {
        for (const std::string& sheet : Directory::Files(SourceFolder() + "/content/sheets"))
            File::Copy(sheet, Folder / ("sheets/" + Path::FileName(sheet)), true);
        spoil();
        EXPECT_EQ(Build(), 1) << complaint;
        const std::string errors = File::ReadAllText(Folder / "stderr");
        EXPECT_THAT(errors, testing::HasSubstr(complaint));
        EXPECT_THAT(errors, testing::HasSubstr("app.db was left as it was"));
        const auto after = Output(Folder.Path());
        EXPECT_EQ(Names(after), Names(good)) << complaint;
        EXPECT_TRUE(after == good) << complaint;
    }
}

// An id that names no line of the sheet it names is told at its line and column, as a warning, and stored as the sheet
// has it: the game finds nothing behind it and does without, as for any row that it cannot find.
TEST_F(Tool, AnIdThatNamesNoLineIsToldAndStoredAsItStands)
{
    const std::string product = "sheets/Product - Qoxa - Product.csv";
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { SetCell(SheetPath("Product"), 5, "BrandId", "999"); },
         product + ":5: column \"BrandId\": BrandId 999 names no marked line of \"Qoxa Balancing - Brand.csv\", whose "
                   "BrandId it must be"},
        {[&] { SetCell(SheetPath("Product"), 6, "ProductBehaviourId", "999"); },
         product + ":6: column \"ProductBehaviourId\": ProductBehaviourId 999 names no marked line of \"Qoxa "
                   "Balancing - Product Behaviour.csv\", whose ProductBehaviourId it must be"},
        {[&] { SetCell(SheetPath("Product"), 7, "BoutiqueId", "999"); },
         product + ":7: column \"BoutiqueId\": BoutiqueId 999 names no marked line of \"Qoxa Balancing - "
                   "Boutique.csv\", whose BoutiqueId it must be"},
        {[&] { SetCell(SheetPath("Item"), 3, "CategoryId", "999"); },
         "sheets/Item - Qoxa - Item.csv:3: column \"CategoryId\": CategoryId 999 names no marked line of \"Qoxa "
         "Balancing - Category.csv\", whose CategoryId it must be"},
        {[&] { SetCell(SheetPath("Outfits"), 2, "CharacterId", "999"); },
         "sheets/Quests++ Qoxa - Outfits.csv:2: column \"CharacterId\": CharacterId 999 names no marked line of "
         "\"Quests++ Qoxa - Character.csv\", whose CharacterId it must be"},
        {[&] { SetCell(SheetPath("Quest"), 3, "QuestOwner", "999"); },
         "sheets/Quests++ Qoxa - Quest.csv:3: column \"QuestOwner\": QuestOwner 999 names no marked line of "
         "\"Quests++ Qoxa - Character.csv\", whose CharacterId it must be"},
        {[&] { SetCell(SheetPath("Character"), 2, "Occasion2", "999"); },
         "sheets/Quests++ Qoxa - Character.csv:2: column \"Occasion2\": Occasion2 999 names no marked line of "
         "\"Quests++ Qoxa - Occasions.csv\", whose OccasionID it must be"},
        {[&] { SetCell(SheetPath("Tile"), 3, "UnlockQuestId", "999"); },
         "sheets/Qoxa Balancing - Tile.csv:3: column \"UnlockQuestId\": UnlockQuestId 999 names no marked line of "
         "\"Quests++ Qoxa - Quest.csv\", whose QuestId it must be"},
        // Which sheet an id names may hang on a kind in another column: a season's product reward, a dialog's
        // speaker and animations, a mannequin's category, a treasure step's reward and a quest's unlocked staff.
        {[&] { SetCell(SheetPath("Rewards"), 9, "ProductId", "999"); },
         "sheets/Qoxa Season - Rewards.csv:9: column \"ProductId\": ProductId 999 names no marked line of \"Product - "
         "Qoxa - Product.csv\", whose ProductId it must be for the RewardType Product"},
        {[&] { SetCell(SheetPath("Dialog"), 2, "Speaker1", "999"); },
         "sheets/Quests++ Qoxa - Dialog.csv:2: column \"Speaker1\": Speaker1 999 names no marked line of \"Quests++ "
         "Qoxa - Character.csv\", whose CharacterId it must be"},
        {[&] { SetCell(SheetPath("Dialog"), 2, "Face1", "999"); },
         "sheets/Quests++ Qoxa - Dialog.csv:2: column \"Face1\": Face1 999 names no marked line of \"Qoxa Balancing - "
         "Animation.csv\", whose AssetLibraryAnimationId it must be"},
        {[&] { SetCell(SheetPath("Dialog"), 2, "Body1", "999"); },
         "sheets/Quests++ Qoxa - Dialog.csv:2: column \"Body1\": Body1 999 names no marked line of \"Qoxa Balancing - "
         "Animation.csv\", whose AssetLibraryAnimationId it must be"},
        {[&] { SetCell(SheetPath("Mannequin"), 2, "DefinitionId", "999"); },
         "sheets/Qoxa Balancing - Mannequin.csv:2: column \"DefinitionId\": DefinitionId 999 names no marked line of "
         "\"Qoxa Balancing - Category.csv\", whose CategoryId it must be for the DefinitionType 1"},
        {[&] {
             SetCell(SheetPath("EndlessTreasureContent"), 2, "RewardTypeId", "5");
             SetCell(SheetPath("EndlessTreasureContent"), 2, "Value", "999");
         },
         "sheets/Qoxa Balancing - EndlessTreasureContent.csv:2: column \"Value\": Value 999 names no marked line of "
         "\"Product - Qoxa - Product.csv\", whose ProductId it must be for the RewardTypeId 5"},
        {[&] {
             SetCell(SheetPath("Quest"), 3, "UnlockType", "3");
             SetCell(SheetPath("Quest"), 3, "UnlockID", "999");
         },
         "sheets/Quests++ Qoxa - Quest.csv:3: column \"UnlockID\": UnlockID 999 names no marked line of \"Quests++ "
         "Qoxa - Character.csv\", whose CharacterId it must be for the UnlockType 3"},
        {[&] { SetCell(SheetPath("Product"), 8, "ItemId", "999"); },
         product + ":8: column \"ItemId\": ItemId 999 names no marked line of \"Item - Qoxa - Item.csv\", whose "
                   "ItemId it must be"},
    };
    for (const auto& [spoil, warning] : cases)
        spoil();
    ASSERT_EQ(Build(), 0) << File::ReadAllText(Folder / "stderr");
    const std::string told = File::ReadAllText(Folder / "stderr");
    for (const auto& [spoil, warning] : cases)
        EXPECT_THAT(told, testing::HasSubstr("warning: " + warning));
    // The importers' own words on such a line are errors, and they do not stop the build either.
    EXPECT_THAT(told, testing::HasSubstr("error: " + product +
                                         ":8: column \"ItemId\": Product 2004 uses not defined Item 999"));
    EXPECT_THAT(told, testing::HasSubstr("error: product: 2004 itemId:999 PropsId:0 have problem"));
    EXPECT_EQ(Select("brand_id from product where product_id = 2001"), "999");
    EXPECT_EQ(Select("product_behaviour_id from product where product_id = 2002"), "999");
    EXPECT_EQ(Select("item_id from product where product_id = 2004"), "999");
    EXPECT_EQ(Select("category_id from item where item_id = 20101"), "999");
}
