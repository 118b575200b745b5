#include "databuild/SheetsTest.h"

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
    ASSERT_EQ(Build(), 0) << File::ReadAllText(Folder / "stderr");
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
        {[&] { File::AppendAllText(SheetPath("Level"), "Y,-3,100,1000,12\n"); },
         "sheets/Qoxa Balancing - Level.csv:92: column \"Level\": FormatError: a level cannot be below 0, and this "
         "one is -3"},
        {[&] { File::AppendAllText(SheetPath("Level"), "Y,1,20,1500,20\n"); },
         "sheets/Qoxa Balancing - Level.csv:92: column \"Level\": FormatError: this line repeats the user_level of an "
         "earlier line, and each line must have its own"},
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
