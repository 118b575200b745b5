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
