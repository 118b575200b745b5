#include "databuild/SheetsTest.h"

#include "data/ActiveRecord.h"
#include "data/contests/ContestRequirement.h"
#include "databuild/exports/RequirementReport.h"
#include "databuild/importers/ContestRequirementImporter.h"
#include "runtime/time/Clock.h"

class Contests : public SheetsTest {
protected:
    Contests()
    {
        Clock::SetZone(TimeSpan::FromHours(8));
        Clock::UseVirtual(DateTime(2024, 6, 1));
    }

    void AddContest(const std::string& id, Cells cells = {})
    {
        cells.insert({{"ContestId", id},
                      {"ShowType", "Fashion"},
                      {"SubmitStartHKT", "6/1/2024 9:00:00"},
                      {"SubmitEndHKT", "06/02/2024 09:00:00"},
                      {"ParticipantCurrency", "Coins"},
                      {"GoodCurrency", "Gems"},
                      {"ParticipantPrizeScore", "10%"},
                      {"GoodPrizeScore", "50%"},
                      {"RewardItemScore", "75%"},
                      {"RewardItem", "801"},
                      {"RewardItemName", "Prize"}});
        Add("Challenges", cells);
    }
};

TEST_F(Contests, LaterOnesAreInUtcAlsoAfterTheRefresh)
{
    AddContest("20747");
    AddContest("20748", {{"VoteDescription", "Who's best?"}});
    ASSERT_TRUE(Run());
    EXPECT_EQ(
        Select("start_timestamp, end_timestamp, contest_type, great_result_percent from contest where contest_id < "
               "30000 order by contest_id"),
        "1717203600|1717290000|sn_fashion|75;1717232400|1717318800|sn_fashion|75");
    EXPECT_EQ(Select("is_award_item from item where item_id = 801"), "1");
    EXPECT_THAT(
        File::ReadAllText(Folder / "sql_contest_update.sql"),
        testing::HasSubstr(
            ") ON DUPLICATE KEY UPDATE contest_id = '20748' ,detail = '' ,vote_description = 'Who''s best?' ,"));
}

// The game shows a reward that names no item by its name, with a blank picture, and gives nothing for it: the sheets'
// mistake is told as an error, and the build goes on to ship the contest.
TEST_F(Contests, ARewardThatNamesNoItemIsToldAndTheBuildGoesOn)
{
    AddContest("20900", {{"RewardItem", "99999"}, {"ShowTitle", "Nowhere"}});
    std::vector<std::string> errors;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        if (entry.Kind == LogKind::Error)
            errors.push_back(entry.Text);
    });
    ASSERT_TRUE(Run()) << Logged;
    EXPECT_THAT(errors,
                testing::ElementsAre(testing::EndsWith("contest id :20900 item display name:99999 , itemid : 0"),
                                     "contest : 20900 Nowhere Item ID not FOUND: 0"));
    EXPECT_EQ(Select("reward_great_value, reward_item_name from contest where contest_id = 20900"), "0|Prize");
}

// A daily contest shows the daily background whatever its cell says, and a sheet of daily contests alone still reads
// the column.
TEST_F(Contests, ASheetOfDailyContestsAloneBuilds)
{
    AddContest("21100", {{"ShowType", "Daily"}, {"RewardItemBg", "award_bg"}});
    ASSERT_TRUE(Run()) << Logged;
    EXPECT_EQ(Select("reward_item_bg from contest where contest_id = 21100"), "award_bg_daily");
}

// A line's cells are read, and what is wrong with them told, in the order of the contest's columns.
TEST_F(Contests, ALineIsToldInTheOrderOfItsColumns)
{
    AddContest("20901", {{"RewardItem", "99999"}, {"SubmitEndHKT", "6/1/2024 9:00:00"}, {"RewardItemName", ""}});
    AddContest("20902", {{"ParticipantPrize", "x"}, {"ReqKey", "y"}});
    std::vector<std::string> errors;
    std::vector<LogEntry> entries;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        if (entry.Kind == LogKind::Error && Strings::Contains(entry.Text, "2090"))
            errors.push_back(entry.Text);
        entries.push_back(entry);
    });
    Commit();
    // A line that fails is told as two errors: its contest, then the fault.
    const auto failed = std::ranges::find_if(entries, [](const LogEntry& entry) {
        return entry.Text.ends_with("column \"ParticipantPrize\": contest: 20902");
    });
    ASSERT_NE(failed, entries.end());
    ASSERT_NE(failed + 1, entries.end());
    EXPECT_EQ(failed[1].Kind, LogKind::Error);
    EXPECT_THAT(failed[1].Text, testing::EndsWith("ParseInt failed: x"));
    // What the later passes tell of the same lines follows.
    ASSERT_GE(errors.size(), 4U);
    errors.resize(4);
    EXPECT_THAT(errors,
                testing::ElementsAre(testing::EndsWith("contest id :20901 item display name:99999 , itemid : 0"),
                                     testing::EndsWith("contest id:20901 has Start time >= End time // Start: 6/1/2024 "
                                                       "9:00:00 TO End: 6/1/2024 9:00:00"),
                                     testing::EndsWith("reward item name is empty , contest id:20901"),
                                     testing::EndsWith("column \"ParticipantPrize\": contest: 20902")));
    EXPECT_EQ(Select("contest_id from contest where contest_id in (20901, 20902)"), "20901");
}

TEST_F(Contests, ColumnsThatNoCellFillsTakeTheirRules)
{
    const Cells cast{{"RerunChallengeId", "0"},   {"RequireCharacterId", "0"}, {"MultiAvatar1", "0"},
                     {"MultiAvatar2", "0"},       {"MultiAvatar3", "0"},       {"MultiAvatar4", "0"},
                     {"RewardItemBg", "award_bg"}};
    const auto with = [&](Cells cells) {
        cells.insert(cast.begin(), cast.end());
        return cells;
    };
    // A daily contest shows the daily background whatever its cell says; a rerun shows the pictures of the contest
    // that it repeats; a negative avatar is none; and character 1 stands in for none and for one that is not there.
    AddContest("21000", with({{"ShowType", "Daily"}, {"MultiAvatar1", "-3"}}));
    AddContest("21001", with({{"RerunChallengeId", "31313"}, {"MultiAvatar2", "2"}}));
    AddContest("21002", with({{"ShowType", "Gala"}, {"ParticipantCurrency", "Gems"}, {"GoodCurrency", "Coins"}}));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Select("contest_id, contest_type, reward_item_bg, moodboard_bg_id, fashion_bg_id, multi_avatar1, "
                     "multi_avatar2, require_character_id, reward_participant_type, reward_good_type from contest "
                     "where contest_id between 21000 and 21002 order by contest_id"),
              "21000|sn_daily|award_bg_daily|21000|21000|0|0|1|coin|gem;"
              "21001|sn_fashion|award_bg|31313|31313|0|2|1|coin|gem;"
              "21002||award_bg|21002|21002|0|0|1||");
    EXPECT_EQ(Select("distinct reward_great_type, table_name, base_percent, reward_key, reward_coins, brand, "
                     "already_voted from contest where contest_id between 21000 and 21002"),
              "item|NULL|50|1|120|vessa|0");
}

// Contests that began 50 days ago or more keep no requirements, but one that comes back has a run to come, and a
// sheet whose lines pass the requirement columns by still has them.
TEST_F(Contests, ABuildLongAfterTheSheetsDatesKeepsTheRequirementsOfContestsThatComeBack)
{
    Clock::UseVirtual(DateTime(2032, 1, 1));
    ASSERT_TRUE(Run()) << Logged;
    EXPECT_EQ(Select("count(*) from contest_requirement where contest_id = 30001"), "0");
    EXPECT_EQ(Select("requirement_type, quantity from contest_requirement where contest_id = 31313"),
              "FashionDressStaff|1");
}

TEST_F(Contests, ALineTriedOutBringsItsRequirementsWhateverItsSwitchAndDates)
{
    using namespace Korrin::CSVImporters;
    ASSERT_TRUE(Commit());
    ImportedData data;
    data.Connection = New<SQLite::SQLiteConnection>(Folder / "app.db");
    const Vessa::Data::ConnectionScope scope(data.Connection);
    BuildLog log;
    const std::string sheet = Folder / "tried.csv";
    File::WriteAllText(sheet, "Import,ContestId,SubmitStartHKT,Req1Description,F1Qty,F2CatSub\n"
                              "N,77,1/1/2000,Wear two,2,\n"
                              "N,78,1/1/2000,Wear a cape,1,Capes\n");
    ContestRequirementImporter importer(sheet, data, log);
    CsvReader reader(File::ReadAllText(sheet));
    const Record record(reader, log);
    ASSERT_TRUE(reader.Next());
    importer.ImportTestRequirement(record);
    EXPECT_EQ(Select("requirement_type, quantity, message from contest_requirement where contest_id = 77"),
              "FashionDressStaff|2|Wear two");
    ASSERT_TRUE(reader.Next());
    EXPECT_THROW(importer.ImportTestRequirement(record), KeyError);
    EXPECT_EQ(Select("count(*) from contest_requirement where contest_id = 78"), "0");
}

TEST_F(Contests, RequirementsResolveTheirNames)
{
    AddContest("1", {{"SubmitStartHKT", "4/1/2024"}, {"F1Qty", "1"}});
    AddContest("2", {{"F1Qty", "1"}, {"F2CatSub", "Capes"}});
    AddContest("3", {{"F1Qty", "2"},
                     {"F1CatSub", "Dresses"},
                     {"F1Brand", "Petal & Pine"},
                     {"F1Color", "Red"},
                     {"F1ColorOR", "Pink"},
                     {"B2SSMType", "Mannequin"},
                     {"B2SSMMannequinQty", "2"},
                     {"B2SSMQty", "1"},
                     {"B2SSMItem", "Tea Dress"},
                     {"B3Meta", "Furniture"},
                     {"B3Qty", "3"},
                     {"B3Brand", "Birch & Brass"},
                     {"B3CatSub", "Racks"},
                     {"F4Qty", "-1"},
                     {"F4Feature", "Denim"}});
    ASSERT_TRUE(Commit());
    EXPECT_THAT(Logged, testing::HasSubstr("Category Not Found: Capes"));
    // The starter contests of the shipped sheets follow.
    Logged.clear();
    Korrin::CSVImporters::RequirementReport(Database()).PrintAllMessages();
    EXPECT_THAT(Logged, testing::StartsWith("All Contests with Requirements: \nContestId 3: 4 requirements :\n"
                                            "Dressup yourself with 2 Petal & Pine Red or Pink Dresses \n"
                                            "Dressup 2 mannequin with 1 Tea Dress \n"
                                            "Stock 3 Birch & Brass Racks \n"
                                            "Dressup yourself with no Denim Fashion\n\n"));
}

// A product whose line names an unknown tag is still in the product table, and a requirement finds it there.
TEST_F(Contests, ARequirementFindsAProductThatNoOtherSheetFinds)
{
    Add("Product", {{"ProductId", "901"}, {"ItemName", "Half Tagged"}, {"Color2", "Plaid"}});
    AddContest("7", {{"F1Qty", "1"}, {"F1Item", "Half Tagged"}});
    ASSERT_TRUE(Commit());
    EXPECT_THAT(Logged, testing::Not(testing::HasSubstr("Product Not Found: Half Tagged")));
    EXPECT_EQ(Select("count(*) from contest_requirement where contest_id = 7"), "1");
}

// A line resolves the fashion names of its four blocks first, then their stock, staff and mannequin names, then their
// furniture names, each in the sheet's order; it checks every block before it writes any.
TEST_F(Contests, ALinesRequirementsAreToldInTheOrderOfTheirGroups)
{
    // A line takes the cells that it is not given from the first.
    AddContest("4", {{"B1Wall", "No Paper"}, {"B1Tile", "No Tile"}, {"F2CatSub", "Capes"}});
    AddContest("5", {{"B1Wall", "No Paper"}, {"B1Tile", "No Tile"}, {"F2CatSub", ""}});
    AddContest(
        "6", {{"B1Wall", ""}, {"B1Tile", ""}, {"F2CatSub", ""}, {"B1SSMType", "stock"}, {"Req2Description", "Shine"}});
    Commit();
    EXPECT_THAT(Logged, testing::ContainsRegex("Contest id: 4have Exception\n[^\n]*Category Not Found: Capes\n"));
    EXPECT_THAT(Logged, testing::ContainsRegex("Contest id: 5have Exception\n[^\n]*Wallpaper Not Found: No Paper\n"));
    EXPECT_THAT(Logged, testing::ContainsRegex("6  requirement has problem\\? and version is :Shine\n.*"
                                               "Contest id6 : Invalid BSSM Requirement"));
    EXPECT_EQ(Select("count(*) from contest_requirement where contest_id in (4, 5)"), "0");
}

// A specific pose stands for its category; a specific item asks for one piece, but a stock of items may count more.
TEST_F(Contests, ARequirementsConditionsFollowItsKindAndQuantity)
{
    Empty("Challenges");
    const auto add = [&](const char* id, Cells cells) {
        cells.try_emplace("Req1Description", std::string("Line ") + id);
        for (const char* header : {"F1Qty", "F1CatSub", "F1Pose", "F1Item", "B1SSMType", "B1SSMStockQty",
                                   "B1SSMStaffQty", "B1SSMQty", "B1SSMItem"})
            cells.try_emplace(header, "");
        AddContest(id, cells);
    };
    add("30", {{"F1Qty", "1"}, {"F1CatSub", "Dresses"}, {"F1Pose", "At Ease"}});
    add("31", {{"F1Qty", "3"}, {"F1CatSub", "Dresses"}});
    add("32", {{"F1Qty", "3"}, {"F1Item", "Tea Dress"}});
    add("33", {{"F1Qty", "-1"}, {"F1Item", "Tea Dress"}});
    add("34", {{"B1SSMType", "Stock"}, {"B1SSMStockQty", "5"}, {"B1SSMQty", "5"}, {"B1SSMItem", "Tea Dress"}});
    add("35", {{"B1SSMType", "Staff"}, {"B1SSMStaffQty", "2"}, {"B1SSMQty", "2"}, {"B1SSMItem", "Tea Dress"}});
    add("36", {{"B1SSMType", "Staff"}, {"B1SSMStaffQty", "2"}});
    Commit();
    EXPECT_EQ(Select("r.contest_id, r.requirement_type, group_concat(c.label) from contest_requirement r left join "
                     "contest_requirement_content c using (contest_requirement_id) where r.contest_id between 30 "
                     "and 36 group by r.contest_requirement_id order by 1"),
              "30|FashionDressStaff|SpecificPose;31|FashionDressStaff|Type;32|FashionDressStaff|SpecificItem;"
              "33|FashionDressStaff|SpecificItem;34|BoutiqueStockItem|SpecificItem;"
              "35|BoutiqueDressStaff|SpecificItem;36|BoutiqueDressStaff|");
    EXPECT_THAT(Logged, testing::HasSubstr("32|Line 32: Have specific item but Quantity != 1\n"));
    EXPECT_THAT(Logged, testing::HasSubstr("35|Line 35: Have specific item but Quantity != 1\n"));
    EXPECT_THAT(Logged,
                testing::HasSubstr(
                    "Contest id : 36 Staff Quantity/DressupQuantity is zero: Quantity: 0, DressupQuantity: 2\n"));
    for (const char* quiet : {"30|", "31|", "33|", "34|"})
        EXPECT_THAT(Logged, testing::Not(testing::HasSubstr(std::string(quiet) + "Line")));
}

// A contest's id is read again as a plain number for its time stamps, so a thousands comma costs the line; a show type
// is matched exactly, and a character that is not there is told and stands as the player.
TEST_F(Contests, ALineIsTakenAsItsCellsAreWritten)
{
    AddContest("21,003", {{"RequireCharacterId", "0"}});
    AddContest("21004", {{"ShowType", "fashion"}, {"RequireCharacterId", "99999"}});
    AddContest("21005", {{"RequireCharacterId", "-3"}});
    Commit();
    EXPECT_THAT(Logged, testing::ContainsRegex("contest: 21003\n[^\n]*21,003"));
    EXPECT_EQ(Select("contest_id, contest_type, require_character_id from contest where contest_id between 21003 "
                     "and 21005 order by 1"),
              "21004||1;21005|sn_fashion|1");
    EXPECT_THAT(Logged, testing::HasSubstr("character id not exist , contest id :21004 , character id :99999\n"));
    EXPECT_THAT(Logged, testing::Not(testing::HasSubstr("contest id :21005 , character id")));
}

// The refresh finds a line's contest by its id: one that its import left out is told with the line's switch.
TEST_F(Contests, TheRefreshTellsALineWhoseContestIsNotThere)
{
    AddContest("21200", {{"Import", "y"}, {"ParticipantCurrency", ""}});
    AddContest("21201", {{"VoteDescription", "Vote!"}, {"ImageKeywords", "red, gold"}});
    Commit();
    EXPECT_THAT(Logged, testing::HasSubstr(" contest is null !! 21200::y\n"));
    EXPECT_EQ(Select("vote_description, image_keywords from contest where contest_id = 21201"), "Vote!|red, gold");
}

// A brand group that names anything makes its requirement, though only an id above 0 is a condition of it.
TEST_F(Contests, ABrandOfNoPositiveIdStillMakesItsRequirement)
{
    Add("Brand", {{"BrandId", "-5"}, {"DisplayName", "Minus Label"}});
    AddContest("7", {{"Req1Description", "Wear the label"}, {"F1Brand", "Minus Label"}});
    Commit();
    EXPECT_THAT(Logged, testing::Not(testing::HasSubstr("requirement has problem? and version is :Wear the label")));
    EXPECT_EQ(Select("requirement_type, quantity, message, (select count(*) from contest_requirement_content c where "
                     "c.contest_requirement_id = r.contest_requirement_id) from contest_requirement r where "
                     "contest_id = 7"),
              "FashionDressStaff|0|Wear the label|0");
}

// A requirement without conditions reads as its head and the word for any piece; furniture has no such word, and a
// requirement of no kind has no head.
TEST_F(Contests, ARequirementWithoutConditionsReadsAsItsHead)
{
    ASSERT_TRUE(Commit());
    using Kind = DB::ContestRequirement::ContestRequirementType;
    const auto text = [&](const std::string& kind, int quantity, int dressup = 0) {
        DB::ContestRequirement requirement;
        requirement.RequirementType = kind;
        requirement.Quantity = quantity;
        requirement.DressupQuantity = dressup;
        requirement.ContestRequirementId = -1;
        return Korrin::CSVImporters::RequirementReport(Database()).GenerateRequirementMessage(requirement);
    };
    const std::vector<std::tuple<std::string, int, int, std::string>> cases{
        {Kind::FashionDressStaff, -1, 0, "Dressup yourself with no Fashion"},
        {Kind::FashionDressStaff, 2, 0, "Dressup yourself with 2 Fashions"},
        {Kind::BoutiqueDressStaff, 1, 3, "Dressup 3 staff with 1 Fashion"},
        {Kind::BoutiqueMannequin, 0, 2, "Dressup 2 mannequin with no Fashion"},
        {Kind::BoutiqueMannequin, -1, 2, "Dressup 2 mannequin with -1 Fashion"},
        {Kind::BoutiqueStockItem, 0, 0, "Stock 0 Fashion"},
        {Kind::BoutiqueFurniture, 3, 0, "Stock 3 "},
        {"", 2, 0, "Fashions"},
    };
    for (const auto& [kind, quantity, dressup, expected] : cases)
        EXPECT_EQ(text(kind, quantity, dressup), expected) << kind << " " << quantity;
}

// A contest whose requirement names what is not there is told, and the report keeps what it wrote of it.
TEST_F(Contests, TheReportKeepsWhatItWroteBeforeAFailure)
{
    ASSERT_TRUE(Commit());
    Database().Execute("insert into contest_requirement (contest_id, requirement_type, quantity, dressup_quantity, "
                       "mannequin_id) values (99998, 'BoutiqueMannequin', 1, 1, 999999)");
    Logged.clear();
    const std::string text = Korrin::CSVImporters::RequirementReport(Database()).AllMessages();
    EXPECT_THAT(text, testing::EndsWith("ContestId 99998: 1 requirements :\n"));
    EXPECT_THAT(Logged, testing::HasSubstr("Contest id GenerateRequirementMessage: 99998have Exception\n"));
}

TEST_F(Contests, TheExplainedRequirementKeepsItsIdAndNoContestsRequirementTakesIt)
{
    AddContest("20747", {{"F1Qty", "1"}, {"F1CatSub", "Dresses"}, {"F2Qty", "2"}});
    ASSERT_TRUE(Run());
    EXPECT_EQ(
        Select(fmt::format("contest_id, requirement_type from contest_requirement where contest_requirement_id = {}",
                           DB::ContestRequirement::ExplainedId)),
        "0|None");
    EXPECT_NE(Select("message from contest_requirement where contest_id = 0"), "");
    // The shipped sheets' rerun contests hand out more than a hundred requirement ids.
    EXPECT_EQ(Select(fmt::format("count(*) from contest_requirement where contest_id <> 0 and "
                                 "contest_requirement_id <= {}",
                                 DB::ContestRequirement::ExplainedId)),
              "0");
    EXPECT_EQ(Select("count(*) > 1 from contest_requirement where contest_id = 20747"), "1");

    // The report leaves out the game's own requirement, not the rows of a contest id that did not read.
    Korrin::CSVImporters::RequirementReport report(Database());
    EXPECT_THAT(report.AllMessages(), testing::Not(testing::HasSubstr("ContestId 0:")));
    Database().Execute("insert into contest_requirement (contest_id, requirement_type, quantity) values (0, "
                       "'BoutiqueStockItem', 2)");
    EXPECT_THAT(report.AllMessages(), testing::HasSubstr("ContestId 0: 1 requirements :\nStock 2 Fashions\n\n"));
}

TEST(ContestRequirementText, TheMarksOfANoteGoWithTheirColonsAndCommonPunctuationStays)
{
    using Korrin::CSVImporters::ContestRequirementImporter;
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Wear a dress @:from the spring", "Wear a dress from the spring"},
        {"Two @::marks ~:here", "Two marks here"},
        {"Stays: (50%) & more, #1 = a*b? ^_^ - ok!", "Stays: (50%) & more, #1 = a*b? ^_^ - ok!"},
        {"No colon after it @ stays", "No colon after it @ stays"},
        {"Été ça:", "Été ça:"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ContestRequirementImporter::RemovePrecent(text), expected) << text;
}
