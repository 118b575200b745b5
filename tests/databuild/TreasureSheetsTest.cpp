/*
 * Runs the sheet build and checks what it publishes for endless treasures: JSON files, two
 * switches in the remote config and a generated header. Tests of the whole build change the sheets
 * first, if at all, through Empty, Add or a direct write, then call Run and read the result back
 * from Folder. The two that exercise an importer alone write a small CSV of their own and look at
 * the returned rows and the log instead.
 */
#include "SheetsTest.h"

#include "databuild/importers/EndlessTreasureImporters.h"
#include "databuild/importers/LocalizedEndlessTreasureImporter.h"
#include "devtools/codegen/CodeGenerator.h"
#include "features/events/EndlessTreasure.h"
#include "runtime/formats/TypedJson.h"

using namespace Taliko::EndlessTreasureEvent;

namespace {

// Text gives the published file as it stands, for checks on layout and null members, while Read
// parses the same text into typed objects. Both look only in folder 1, and both need a finished
// Run.
class TreasureSheets : public SheetsTest {
protected:
    std::string Text(const char* name) const
    {
        return File::ReadAllText(Folder / (std::string("server/files/EndlessTreasure/1/") + name));
    }
    template <class T> T Read(const char* name) const { return TypedJson::Deserialize<T>(Text(name)); }
};

}

TEST_F(TreasureSheets, TheBuildPublishesATreasureOfAtLeastTwelveStepsOnTheStarterClock)
{
    ASSERT_TRUE(Run());
    const Json switches = Json::Parse(File::ReadAllText(Folder / "server/remote-config.json"));
    EXPECT_EQ(switches["enable_endless_treasure"], Json("1"));
    EXPECT_EQ(switches["EndlessTreasure_VERSION"], Json("1"));

    const std::string text = Text(EndlessTreasure::JsonName);
    EXPECT_EQ(text.find_first_of("\n"), std::string::npos) << "one compact array";
    const Json first = Json::Parse(text).Items().at(0);
    EXPECT_EQ(first["CurrentEndlessTreasureStatus"], Json());
    EXPECT_EQ(first["BGPath"], Json("Images/2x/EndlessTreasure/1.jpg"));
    EXPECT_EQ(first["IconPath"], Json("Images/2x/EndlessTreasure/Icon/1.png"));

    const auto treasures = Read<std::vector<Ptr<EndlessTreasure>>>(EndlessTreasure::JsonName);
    const DateTime start(2030, 5, 17, 10);
    // Both ends count, so a treasure that starts or ends at exactly 10:00 on 17 May 2030 is still
    // running.
    const auto running = std::ranges::find_if(
        treasures, [&](const auto& treasure) { return treasure->StartTime <= start && treasure->EndTime >= start; });
    ASSERT_NE(running, treasures.end());

    const auto contents = Read<std::vector<Ptr<EndlessTreasureContent>>>(EndlessTreasureContent::JsonName);
    std::set<int> levels;
    int lastId = 0, lastLevel = 0, paid = 0;
    for (const auto& content : contents) {
        if (content->EndlessTreasureId != (*running)->EndlessTreasureId)
            continue;
        levels.insert(content->Level);
        // Starting from 0 and strictly growing, the ids must be positive and without duplicates.
        // Levels may repeat but not fall: 1, 1, 2 passes and 1, 2, 1 does not.
        EXPECT_GT(content->EndlessTreasureContentId, lastId);
        EXPECT_GE(content->Level, lastLevel) << "ids grow with the level: " << content->EndlessTreasureContentId;
        lastId = content->EndlessTreasureContentId;
        lastLevel = content->Level;
        if (!content->SKU.empty()) {
            ++paid;
            // The pattern has to match the whole SKU, which must end in an underscore and a number
            // with two decimals: x_4.99 passes and x_4.9 fails.
            EXPECT_THAT(content->SKU, testing::MatchesRegex(".*_[0-9]+\\.[0-9][0-9]")) << "a test-store product";
        }
    }
    EXPECT_GE(levels.size(), 12u);
    // The set is sorted, so its last element is the highest level. Levels 1, 2, 3 give 3 on both
    // sides, while 1, 2, 4 give 4 against 3.
    EXPECT_EQ(*levels.rbegin(), static_cast<int>(levels.size())) << "levels from 1 without gaps";
    EXPECT_GT(paid, 0);
    const auto config = Read<std::vector<Ptr<EndlessTreasureConfig>>>(EndlessTreasureConfig::JsonName);
    ASSERT_EQ(config.size(), 1u);
    EXPECT_EQ(config[0]->Key, EndlessTreasureConfigTag::UnlockLevel);
}

TEST_F(TreasureSheets, OnlyLinesMarkedYInEitherCaseArePublishedWithTheirKindOfReward)
{
    Empty("EndlessTreasureContent");
    // Each tuple holds the mark, the content id and the reward type. The first four carry an
    // accepted mark and cover two types of each kind: 5 and 12 are items, 4 and 1 are not.
    const std::vector<std::tuple<std::string, int, int>> lines{{"y", 1, 5}, {"Y", 2, 12},  {"Y", 3, 4}, {"Y", 4, 1},
                                                               {"N", 5, 5}, {"yes", 6, 5}, {"", 7, 5}};
    for (const auto& [mark, id, kind] : lines)
        Add("EndlessTreasureContent", {{"Import", mark},
                                       {"EndlessTreasureContentId", std::to_string(id)},
                                       {"EndlessTreasureId", "1"},
                                       {"Level", "1"},
                                       {"Order", "1"},
                                       {"SKU", ""},
                                       {"RewardTypeId", std::to_string(kind)},
                                       // A product and a prop of the shipped sheets.
                                       {"Value", kind == 5 ? "2000" : "1"},
                                       {"Amount", "1"}});
    ASSERT_TRUE(Run());
    const Json contents = Json::Parse(Text(EndlessTreasureContent::JsonName));
    std::vector<std::pair<int, bool>> published;
    for (const Json& content : contents.Items())
        published.emplace_back(content["EndlessTreasureContentId"].AsInt(), content["IsItemType"].AsBool());
    // The exact list also proves that 5, 6 and 7 are missing: N, the longer word yes and an empty
    // mark each keep a line out.
    EXPECT_THAT(published,
                testing::ElementsAre(std::pair(1, true), std::pair(2, true), std::pair(3, false), std::pair(4, false)));
}

// The treasures are published compactly, each member in its place and the pictures named by the id.
TEST_F(TreasureSheets, ATreasureIsPublishedInItsLayout)
{
    // The sheet writes the month first, so 6/1/2031 is the first of June. The half second in
    // EndTime must survive, whereas StartTime is published without a fraction.
    Add("EndlessTreasure", {{"EndlessTreasureId", "7"},
                            {"TreasureName", "Seven"},
                            {"Description", ""},
                            {"StartTime", "6/1/2031 9:00:00"},
                            {"EndTime", "6/2/2031 9:00:00.5"},
                            {"RepeatDays", ""}});
    ASSERT_TRUE(Run()) << Logged;
    const std::string text = Text(EndlessTreasure::JsonName);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // One unbroken substring fixes the order of the members as well as their values; the empty
    // Description cell comes out as null.
    EXPECT_THAT(text, testing::HasSubstr(
                          R"({"CurrentEndlessTreasureStatus":null,"EndlessTreasureId":7,"TreasureName":"Seven",)"
                          R"("Description":null,"StartTime":"2031-06-01T09:00:00","EndTime":"2031-06-02T09:00:00.5")"));
    EXPECT_THAT(text, testing::HasSubstr(R"("ImageRelativePath":"Images/2x/EndlessTreasure/",)"
                                         R"("BGPath":"Images/2x/EndlessTreasure/7.jpg",)"
                                         R"("IconPath":"Images/2x/EndlessTreasure/Icon/7.png"})"));
}

// A line that does not convert is left out, told by its id as far as it was read and then by its fault.
TEST_F(TreasureSheets, ALineThatDoesNotConvertIsToldByItsIdAndLeftOut)
{
    const std::string sheet = Folder / "treasures.csv";
    // The first line fails at its date, after the id was read; the second fails at the id itself;
    // the third has empty dates, which convert.
    File::WriteAllText(sheet, "Import,EndlessTreasureId,TreasureName,Description,StartTime,EndTime\n"
                              "Y,8,Eight,,soon,\n"
                              "Y,x,Broken,,,\n"
                              "y,9,Nine,,,\n");
    Korrin::CSVImporters::ImportedData data;
    Korrin::CSVImporters::BuildLog log;
    Taliko::EndlessTreasureEvent::EndlessTreasureImporter importer(sheet, data, log);
    const auto treasures = importer.ImportWithReturn();
    ASSERT_EQ(treasures.size(), 1U);
    EXPECT_EQ(treasures[0]->EndlessTreasureId, 9);
    EXPECT_THAT(Logged, testing::ContainsRegex("EndlessTreasure: 8\n[^\n]*soon[^\n]*\n"));
    // The id of this line was never read, so the log names it by 0.
    EXPECT_THAT(Logged, testing::ContainsRegex("EndlessTreasure: 0\n[^\n]*ParseInt failed: x\n"));
}

// A spreadsheet's formula error in a number reads as none, as an empty cell does, and the line is still published.
TEST_F(TreasureSheets, AFormulaErrorInANumberReadsAsZeroAndKeepsTheLine)
{
    Empty("EndlessTreasureContent");
    Add("EndlessTreasureContent", {{"Import", "Y"},
                                   {"EndlessTreasureContentId", "1"},
                                   {"EndlessTreasureId", "1"},
                                   {"Level", "1"},
                                   {"Order", "1"},
                                   {"SKU", ""},
                                   {"RewardTypeId", "#REF!"},
                                   {"Value", "3"},
                                   {"Amount", "#N/A"}});
    ASSERT_TRUE(Run());
    const Json contents = Json::Parse(Text(EndlessTreasureContent::JsonName));
    ASSERT_EQ(contents.Items().size(), 1U);
    const Json& content = contents.Items().at(0);
    EXPECT_EQ(content["Value"].AsInt(), 3);
    EXPECT_EQ(content["Amount"].AsInt(), 0);
    EXPECT_EQ(content["RewardTypeId"].AsInt(), 0);
}

// The build makes the class of the settings' keys afresh from the sheet; the game's copy names the same keys.
TEST_F(TreasureSheets, TheClassOfTheSettingsKeysIsMadeFromTheSheet)
{
    ASSERT_TRUE(Run());
    const std::string generated = File::ReadAllText(Folder / "Project/EndlessTreasure/EndlessTreasureConfigTag.h");
    // The whole file is compared, so one extra or missing key fails. At this point the sheet has
    // the single key UnlockLevel.
    EXPECT_EQ(generated, Taliko::CodeGenerator::CodeGenerator::TaggingClass("EndlessTreasureConfigTag",
                                                                            {EndlessTreasureConfigTag::UnlockLevel}));

    const std::string sheet = SheetPath("EndlessTreasureConfig");
    // The second Run has to replace the header made by the first. The new key turns into a member
    // name by dropping the underscore and capitalising each word: daily_cap becomes DailyCap.
    File::WriteAllText(sheet, File::ReadAllText(sheet) + "Y,2,daily_cap,3\n");
    ASSERT_TRUE(Run());
    EXPECT_THAT(File::ReadAllText(Folder / "Project/EndlessTreasure/EndlessTreasureConfigTag.h"),
                testing::HasSubstr(R"(DailyCap = "daily_cap")"));
}

// The localisation sheet gives each treasure its name and description in the first language.
TEST_F(TreasureSheets, TheLocalisedTwinTakesTheFirstLanguageAndLeavesOutALineThatDoesNotConvert)
{
    const std::string sheet = Folder / "localisation.csv";
    // Each language has a different text, so a value taken from the wrong column would show. Of
    // the three lines one converts, one has an id that is no number and one is not marked.
    File::WriteAllText(sheet, "Import,EndlessTreasureId,Name-en,Name-zh-TW,Name-BRPT,Name-CN,Description-en,"
                              "Description-zh-TW,Description-BRPT,Description-CN\n"
                              "Y,1,Pearl Road,a,b,c,Twelve steps of pearls,d,e,f\n"
                              "y,x,Broken,a,b,c,Not a number,d,e,f\n"
                              "N,3,Skipped,a,b,c,Not marked,d,e,f\n");
    Korrin::CSVImporters::ImportedData data;
    Korrin::CSVImporters::BuildLog log;
    // The name is qualified in full because the namespace used at the top has an
    // EndlessTreasureImporter of its own.
    Vessa::Skarn::Localization::EndlessTreasureImporter importer(sheet, data, log);
    const auto treasures = importer.ImportWithReturn();
    ASSERT_EQ(treasures.size(), 1U);
    EXPECT_EQ(treasures[0]->EndlessTreasureId, 1);
    EXPECT_EQ(treasures[0]->Name, "Pearl Road");
    EXPECT_EQ(treasures[0]->Description, "Twelve steps of pearls");
    EXPECT_GT(log.ProblemCount(), 0) << "the line whose id is no number";
}
