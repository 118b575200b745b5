/*
 * Runs the build that turns a folder of CSV sheets into the game's database, and checks how cells
 * are read, linked, forgiven or refused. A test adds lines to a sheet or rewrites its text, calls
 * Run or Commit, and then compares rows from Select and messages in Logged. Lines have to be in
 * place before the build starts. Commit can succeed although a line was told as faulty, which is
 * why some tests look at the problem count too. A few tests call an importer directly on an
 * ImportedData, where importers leave what they read for others to link to.
 */
#include "databuild/SheetsTest.h"

#include "data/ActiveRecord.h"
#include "data/catalogue/Character.h"
#include "data/quests/Task.h"
#include "databuild/importers/ItemImporters.h"
#include "databuild/importers/QuestImporters.h"
#include "databuild/importers/SeasonPassImporters.h"
#include "features/seasonpass/SeasonPassRecords.h"
#include "runtime/time/Clock.h"

#include <filesystem>
#include <regex>

using testing::HasSubstr;

class Import : public SheetsTest {};

TEST_F(Import, LinksItemsToWhatUsesThem)
{
    // The version stamp counts local seconds from 1970 in local time: 1,700,000,005 here, 1,699,971,205 in UTC.
    Clock::SetZone(TimeSpan::FromHours(8));
    Clock::UseVirtual(DateTime::FromUnixSeconds(1'700'000'005 - 8 * 3600));
    // Two items share the model 801, and the links of the product, the deal and the chic choice go
    // to the one with the lower id. Item 30000 ends up without item type, deal, render queue or
    // colour, and its one conflicting layer is the 55 of its own texture.
    Add("Item", {{"ItemId", "30000"}, {"AppLibrary3dAssetId", "801"}, {"AppLibrary3dTextureId", "30000"}});
    Add("AppLibrary3dLayerList", {{"AppLibrary3dLayerId", "55"}});
    Add("AppLibrary3dTextureLayer", {{"AppLibrary3dTextureId", "30000"}, {"AppLibrary3dLayerId", "55"}});
    // The price loses its dollar sign on the way in and is stored as 1.99. Deal 7 is named again
    // by the content line, which unlocks product 2000, and by chic choice 3. That is how the item
    // gathers the three words of its type and the deal's id.
    Add("Deals", {{"DealID", "7"}, {"DealName", "Spring"}, {"P", "1"}, {"USD", "$1.99"}});
    Add("DealContents", {{R"(ContentType("SpecialDeal"/"VIP"))", "SpecialDeal"},
                         {"DealId/VIPLevel", "7"},
                         {"Type", "Product"},
                         {"UnlockId", "2000"}});
    Add("ChicChoice", {{"ChicChoiceId", "3"}, {"DealId", "7"}, {"Order", "#N/A"}});
    // The id "junk" is no number, but the line is marked N and does not stop the build.
    Add("Customers", {{"Import", "N"}, {"CustomerNameId", "junk"}});
    ASSERT_TRUE(Run());

    EXPECT_EQ(Select("item_type, brand_id, meta_category_id, deal_id, conflict_layer_id_1, conflict_layer_id_2, "
                     "render_queue, color_tag_id_1 "
                     "from item where app_library_3d_asset_id = 801 order by item_id"),
              "Product,specialdeal,ChicChoice,|2|1|7|10|11|3|7;|2|1|0|55|0|0|0");
    EXPECT_EQ(Select("USD_cost, chic_choice_id, seasonal_start_time_str from special_deal where special_deal_id = 7"),
              "1.99|3|1/1/0001 12:00:00 AM");
    // The stored version agrees with the last three digits of the local stamp, 005. A stamp taken
    // in UTC would end in 205, so this fails if the zone is left out of account.
    EXPECT_EQ(Select("value from general_config where key = 'app_db_version'"), "005");
    // A dialog line with choices opens out into seven slides: the prompt numbered 0, then three
    // choices and three results, each kind numbered from 1 to 3, so a choice and its result share
    // a number.
    EXPECT_EQ(Select("slide_type_string, sub_order from slide where slideshow_id = 2"),
              "prompt|0;choice|1;choice|2;choice|3;result|1;result|2;result|3");
    // The build leaves the table of files to download empty, since filling it is a step of its
    // own, and it leaves no connection current once it has ended.
    EXPECT_EQ(Select("count(*) from bundle_download_info"), "0");
    EXPECT_FALSE(Vessa::Data::IDataAccessObject::CurrentConnection());
}

TEST_F(Import, ABadProductLineCostsOnlyItself)
{
    // "1,2" is no vector of three numbers. The fault drops this line alone, and the next product
    // is still stored.
    Add("Product", {{"ProductId", "1"}, {"ItemName", "Unread"}, {"AssetOffset", "1,2"}});
    Add("Product", {{"ProductId", "2"}, {"CustomersPerMinute", "0.375"}, {"Quantity", "1,200"}});
    ASSERT_TRUE(Commit());
    // 0.375 a minute is 22.5 an hour and is stored as 22. A thousands comma is accepted in the
    // quantity. The name was already taken by an earlier line, so it gets the suffix _0.
    EXPECT_EQ(Select("name, customers_per_hour, quantity from product where product_id < 10"), "Tea Dress_0|22|1200");
    EXPECT_THAT(Logged, HasSubstr("column \"AssetOffset\": Product import have exception ProductId: 1"));
}

TEST_F(Import, AProductWithAnUnknownTagIsStoredButLeavesItsItemAloneAndIsFoundByNoLaterSheet)
{
    // The first line of the item tags it pink, and nothing more.
    Add("Product", {{"ProductId", "901"}, {"ItemName", "Half Tagged"}, {"Color1", "Teal"}, {"Color2", "Plaid"}});
    Add("Product", {{"ProductId", "902"}, {"ItemName", "After It"}});
    // Product 901 is written to its table but not handed on to the later sheets. This content line
    // therefore does not find it, and that is told, although a query by the same id would find the
    // row.
    Add("MysterySetContent", {{"MysterySetContentId", "900"}, {"ContentTypeName", "Product"}, {"ContentId", "901"}});
    ASSERT_TRUE(Commit());
    EXPECT_EQ(Select("product_id, category_id > 0 from product where product_id in (901, 902) order by 1"),
              "901|1;902|1");
    // Teal is a known colour, yet the item does not get it: one unknown tag in a product's line
    // leaves the item's tags as they were, pink in the first place and 0 in the second.
    EXPECT_EQ(Select("color_tag_id_1 = (select color_tag_id from color_tag where display_name = 'Pink'), "
                     "color_tag_id_2 from item where item_id = 801"),
              "1|0");
    EXPECT_THAT(Logged, HasSubstr("ProductId: 901 - ColorTag does not exist: Plaid"));
    EXPECT_THAT(Logged, HasSubstr("ProductId:901 not found"));
}

TEST_F(Import, ABehaviourSpawnsByItsWordInAnyCaseAndAnEmptyVectorTakesItsDefault)
{
    // "Rack" and the empty vectors are checked on this line, the spawn words on all three. "item"
    // and "PROPS" are recognised whatever their case, while "Both" is neither word and sets
    // neither flag.
    Add("Product Behaviour", {{"ProductBehaviourId", "90"},
                              {"IsSpawnProduct", "item"},
                              {"SoldFurnitureType1", "Rack"},
                              {"SpawnOffset", ""},
                              {"SpawnRotationOffset", ""},
                              {"SpawnScale", ""},
                              {"OnFurnitureScale", ""}});
    Add("Product Behaviour", {{"ProductBehaviourId", "91"}, {"IsSpawnProduct", "PROPS"}});
    Add("Product Behaviour", {{"ProductBehaviourId", "92"}, {"IsSpawnProduct", "Both"}});
    ASSERT_TRUE(Commit());
    // The pairs are the product flag and the props flag: 1|0 for "item", 0|1 for "PROPS" and 0|0
    // for "Both".
    EXPECT_EQ(Select("is_spawn_product, is_spawn_props from product_behaviour where product_behaviour_id >= 90 "
                     "order by product_behaviour_id"),
              "1|0;0|1;0|0");
    // A kind's name is matched exactly: "Rack" is none, and stays as written.
    EXPECT_EQ(Select("sold_furniture_type_1, sold_furniture_type_id_1, spawn_offset_x, spawn_rotation_offset_z, "
                     "spawn_scale_x, spawn_scale_y, on_furniture_scale_z from product_behaviour "
                     "where product_behaviour_id = 90"),
              "Rack|0|0|0|1|1|1");
}

TEST_F(Import, AnAbsentKindOrMetaCategoryNamesNoneEvenWhereOnesNameIsAnEmptyText)
{
    // A name written as "" is a text all the same; the cells that other lines leave empty name nothing.
    File::AppendAllText(SheetPath("FurniType"), "Y,99,\"\",Blank,,1,99,0,N,\n");
    // The quotes matter. A quoted empty cell is a text of no length and becomes a name, while a
    // bare empty cell is no text at all. If a look-up treated the two alike, category 99 below
    // would be linked to meta category 99 instead of 0.
    File::AppendAllText(SheetPath("MetaCat"), "Y,99,\"\",meta_fashion\n");
    Add("Category", {{"CategoryId", "99"}, {"DisplayName", "No Meta"}, {"MetaCategory", ""}});
    Add("Product Behaviour", {{"ProductBehaviourId", "99"}, {"SoldFurnitureType2", ""}, {"TryFurnitureType", ""}});
    ASSERT_TRUE(Commit());
    // The first furniture type is left as the added line has it and must be found. It shows that
    // the zeros beside it come from the empty cells and not from a look-up that finds nothing.
    EXPECT_EQ(Select("sold_furniture_type_id_1 > 0, sold_furniture_type_id_2, try_furniture_type_id "
                     "from product_behaviour where product_behaviour_id = 99"),
              "1|0|0");
    EXPECT_EQ(Select("meta_category_id from category where category_id = 99"), "0");
    EXPECT_EQ(Select("meta_category_id from furniture_type where furniture_type_id = 99"), "0");
}

TEST_F(Import, AnItemOfBothAssetsIsFoundByItsModelAndItsDataReadsWithItsQuotes)
{
    // This item has a model and data. It can be looked up by the model 99001 but not by its data
    // 99002, so the look 9002 below ends with item 0.
    Add("Item", {{"ItemId", "99001"}, {"AppLibrary3dAssetId", "99001"}, {"AppLibraryJsonAssetId", "99002"}});
    // A second item of the same model. The look that names the model gets the first one, 99001.
    Add("Item", {{"ItemId", "99002"}, {"AppLibrary3dAssetId", "99001"}});
    // An item of data alone is found by its data's id. In the data, backslashes stand where quotes
    // are meant, and they are turned into quotes when the cell is read.
    Add("Item", {{"ItemId", "99003"},
                 {"AssetType", "json"},
                 {"AppLibrary3dAssetId", ""},
                 {"AppLibraryJsonAssetId", "99003"},
                 {"JsonType", "eye_color"},
                 {"JsonData", R"({\r\: 0.5})"}});
    Add("Look", {{"YouCustomizationId", "9001"}, {"Name", "By Model"}, {"AssetId", "99001"}, {"JsonId", ""}});
    Add("Look", {{"YouCustomizationId", "9002"}, {"Name", "By Data"}, {"JsonId", "99002"}});
    Add("Look", {{"YouCustomizationId", "9003"}, {"Name", "Eyes"}, {"JsonId", "99003"}});
    ASSERT_TRUE(Commit());
    EXPECT_EQ(Select("item_id from you_customization where you_customization_id > 9000 order by you_customization_id"),
              "99001;0;99003");
    EXPECT_EQ(Select("json_data from item where item_id = 99003"), R"({"r": 0.5})");
}

TEST_F(Import, ALookTagsEveryItemOfItsModelAndALookOfNoItemIsStillStored)
{
    // Three items share one model, so one look has three items to tag although its own row can
    // hold a single item id.
    for (const std::string id : {"99001", "99002", "99003"})
        Add("Item", {{"ItemId", id}, {"AppLibrary3dAssetId", "99001"}});
    const auto look = [&](const std::string& id, const std::string& name, Cells cells) {
        // insert leaves keys alone that are already there, so the cells a test passes win over the
        // empty ones given here.
        cells.insert({{"YouCustomizationId", id}, {"Name", name}, {"AssetId", ""}, {"JsonId", ""}});
        Add("Look", cells);
    };
    look("9001", "Twin", {{"AssetId", "99001"}, {"Color1", "Teal"}, {"Feature1", "Casual"}, {"Expiry", "1/1/2099"}});
    look("9002", "Twin", {{"AssetId", "99001"}, {"Color1", "Pink"}});
    look("9003", "Lost", {{"AssetId", "424242"}});
    look("9004", "Nameless Asset", {});
    // An unknown colour leaves the item as the product sheet tagged it: pink, and nothing more.
    look("9005", "Half Tagged", {{"AssetId", "801"}, {"Color1", "Teal"}, {"Color2", "Plaid"}});
    ASSERT_TRUE(Commit());

    // The second Twin is renamed with a suffix, which the escaped underscore in the pattern asks
    // for. Looks 9003 and 9004 find no item and are stored with item 0.
    EXPECT_EQ(Select("you_customization_id, item_id, name like 'Twin\\_%' escape '\\', expiry like '2099%' "
                     "from you_customization where you_customization_id > 9000 order by 1"),
              "9001|99001|0|1;9002|99001|1|0;9003|0|0|0;9004|0|0|0;9005|801|0|0");
    // The looks 9001 and 9002 both tag these three items, first teal and then pink. 7 is the id
    // that item 801 has for its pink, so the colour of the later look is the one that stays.
    EXPECT_EQ(Select("item_id, color_tag_id_1, feature_tag_id_1 = (select feature_tag_id from feature_tag where "
                     "display_name = 'Casual') from item where app_library_3d_asset_id = 99001 order by 1"),
              "99001|7|1;99002|7|1;99003|7|1");
    EXPECT_EQ(Select("color_tag_id_1, color_tag_id_2 from item where item_id = 801"), "7|0");
    for (const std::string told :
         {"name contain!!! Twin",
          "You Customization Duplicate ItemId [99001] found, YouCustomizationIds: 9002 and 9001",
          "Item id: 0 AssetId:424242 JsonId: have Exception",
          "record.AssetId =  record.JsonId = <-record.YouCustomizationId:9004",
          "YouCustomizationId 9005 have Exception"})
        EXPECT_THAT(Logged, HasSubstr(told));
}

TEST_F(Import, ColoursReadTheirCodeInEitherCaseAndACategoryOfNoKnownMetaCategoryHasNone)
{
    Add("Color", {{"ColorID", "901"}, {"DisplayName", "Orange Low"}, {"RGBCode", "ff8000"}});
    Add("Color", {{"ColorID", "902"}, {"DisplayName", "Orange High"}, {"RGBCode", "FF8000"}});
    Add("Category", {{"CategoryId", "901"},
                     {"DisplayName", "Lost"},
                     {"MetaCategory", "Nowhere"},
                     {"OnlyForYou", "0"},
                     {"CanDressup", ""}});
    Add("Category", {{"CategoryId", "902"},
                     {"DisplayName", "Loose"},
                     {"MetaCategory", ""},
                     {"OnlyForYou", "1"},
                     {"CanDressup", "1"}});
    ASSERT_TRUE(Commit());
    // Colours are stored as fractions of 1: 80 in hexadecimal is 128, kept as 128 / 255, so the
    // query multiplies by 255 and rounds. Categories with an unknown or an empty meta category
    // both get 0, and neither fails the build.
    EXPECT_EQ(Select("red, round(green * 255), blue from color_tag where color_tag_id > 900"), "1|128|0;1|128|0");
    EXPECT_EQ(Select("meta_category_id, only_for_you, can_dressup from category where category_id > 900 order by 1"),
              "0|0|0;0|1|1");
}

TEST_F(Import, AQuestStoresItsUnlockKindAndFlagAndTellsWhatItsLinksMiss)
{
    Add("QuestEvent", {{"QuestEventID", "5"}, {"QuestEvent", "Spring"}, {"Duration", "1"}});
    const auto quest = [&](const std::string& id, Cells cells) {
        // The quest's own cells come first and insert does not replace them. A "0" in a
        // prerequisite cell means none and is passed over in silence, unlike an empty cell, which
        // is told as a quest not found.
        cells.insert({{"QuestId", id},
                      {"QuestCode", "Edge" + id},
                      {"OpenDialogSlideshowId", ""},
                      {"PrerequistieQuest1", "0"},
                      {"PrerequistieQuest2", "0"},
                      {"PrerequistieQuest3", "0"}});
        Add("Quest", cells);
    };
    // A lower-case y marks the line as taken and also sets the reward flag. The blanks around the
    // event's name are cut off before the look-up, so event 5 is found. Unlock type 3 is stored as
    // staff.
    quest("9001", {{"Import", "y"}, {"UnlockType", "3"}, {"ShowRewardItem", "y"}, {"QuestEvent", " Spring "}});
    // The reward flag is set by "1" as well as by "y", but not by "Yes" in the next line. Unlock
    // types 0 and 9 are both stored as none.
    quest("9002", {{"UnlockType", "0"}, {"ShowRewardItem", "1"}, {"OpenDialogSlideshowId", "Open-Nowhere"}});
    quest("9003", {{"UnlockType", "9"}, {"ShowRewardItem", "Yes"}, {"OpenDialogSlideshowId", "Open-Nowhere"}});
    // This dialog is not found either, but it is left out of the report: the quest is stored with
    // dialog 0, and the log has no word of it.
    quest("9004", {{"UnlockType", ""}, {"ShowRewardItem", "0"}, {"OpenDialogSlideshowId", "Open-Gemtastic 3"}});
    // The same missing id 424242 is told in two degrees: as an error when a product is to be
    // unlocked, and as a warning when it is a pose.
    quest("9005", {{"UnlockType", "1"}, {"UnlockID", "424242"}, {"PrerequistieQuest2", ""}});
    quest("9006", {{"UnlockType", "7"}, {"UnlockID", "424242"}, {"PrerequistieQuest3", "Edge9001"}});
    quest("9007", {{"Import", "x"}});
    std::vector<LogEntry> entries;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) { entries.push_back(entry); });
    ASSERT_TRUE(Commit());
    // Without a matching entry the answer is Info. Both checks below ask for another kind, so a
    // message that was not written fails them too.
    const auto kindOf = [&](const std::string& text) {
        const auto entry =
            std::ranges::find_if(entries, [&](const LogEntry& one) { return Strings::Contains(one.Text, text); });
        return entry == entries.end() ? LogKind::Info : entry->Kind;
    };
    EXPECT_EQ(kindOf("9005 has unlock product 424242 but no imported found"), LogKind::Error);
    EXPECT_EQ(kindOf("9006 has unlock pose 424242 but no imported found"), LogKind::Warning);

    EXPECT_EQ(Select("quest_id, unlock_type, show_reward_item, open_dialog_id, quest_event_id from quest "
                     "where quest_id > 9000 order by 1"),
              "9001|staff|1|0|5;9002|none|1|0|0;9003|none|0|0|0;9004|none|0|0|0;9005|product|0|0|0;9006|pose|0|0|0");
    // Of the seven quests one has a prerequisite that could be linked: 9006, by the code Edge9001.
    // The empty cell of 9005 is told and stores no row.
    EXPECT_EQ(Select("quest_id, pre_type, pre_value from quest_prerequisite where quest_id > 9000"), "9006|quest|9001");
    // The missing dialogs are gathered into one message with a count. A name is repeated there for
    // each quest that asks for it, so two quests give two lines.
    for (const std::string told : {"Error when importing quest: Edge9005, prerequisite quest 2 not found: \n",
                                   "2 errors of Slideshow not found:\nOpen-Nowhere\nOpen-Nowhere\n"})
        EXPECT_THAT(Logged, HasSubstr(told));
    EXPECT_THAT(Logged, testing::Not(HasSubstr("Gemtastic")));
}

TEST_F(Import, ATaskTakesItsPrerequisiteByCodeFromAnyMarkedLineAndItsVariableYAsWritten)
{
    Empty("Task");
    const auto task = [&](const std::string& id, Cells cells) {
        // The defaults fill what a call leaves out. With the sheet emptied first, the rows
        // expected below are the whole table.
        cells.insert({{"TaskId", id},
                      {"Task1Description", "Stock 2 dresses"},
                      {"Type", "2"},
                      {"VariableN", "2"},
                      {"VariableX", "0"},
                      {"VariableY", "1"},
                      {"VariableZ", "0"},
                      {"VariableC", "0"},
                      {"VariableD", "0"},
                      {"VariableS", "0"},
                      {"SkipCostGem", "0"},
                      {"PrerequisiteTask", ""}});
        Add("Task", cells);
    };
    // The ids of these two tasks are exchanged on import: code "Hang Of It1" is stored as 40041
    // and "Hang Of It2" as 40042. The prerequisite is linked by code and so ends as 40041, the id
    // under which the first task is stored.
    task("40041", {{"TaskCode", "Hang Of It2"}, {"PrerequisiteTask", "Hang Of It1"}});
    // Only "Order" as written turns the task into the first dress's order.
    task("40042",
         {{"TaskCode", "Hang Of It1"}, {"Task1Description", "order it"}, {"VariableN", "5"}, {"VariableX", "7"}});
    // "Late" stands on a later line and is found all the same, so prerequisites are linked after
    // the lines have been read. "abc" is no number: the variable becomes 0, and the text is kept
    // in its own column.
    task("900", {{"TaskCode", "Early"}, {"PrerequisiteTask", "Late"}, {"VariableY", "abc"}});
    task("901", {{"TaskCode", "Late"}, {"PrerequisiteTask", "Nothing"}});
    // This line is not marked, so its prerequisite does not reach the other "Late", which keeps 0
    // in the rows below.
    task("902", {{"Import", "N"}, {"TaskCode", "Late"}, {"PrerequisiteTask", "Early"}});
    ASSERT_TRUE(Commit());
    EXPECT_EQ(Select("task_id, code, task_type, variable_x, variable_n, prereq_task_id, variable_y, variable_y_string "
                     "from task order by task_id"),
              "900|Early|2|0|2|901|0|abc;901|Late|2|0|2|0|1|1;40041|Hang Of It1|2|7|5|0|1|1;"
              "40042|Hang Of It2|2|0|2|40041|1|1");
    // A task code that is not found leaves the prerequisite at 0 and is not reported, unlike a
    // quest's prerequisite.
    EXPECT_THAT(Logged, testing::Not(HasSubstr("Nothing")));
}

TEST_F(Import, AnEmptyCellNamesNoTaskOrQuestEvenOneWhoseCodeIsAnEmptyText)
{
    // A code written as "" is a text all the same, and such a task or quest is stored; but the empty cells of other
    // lines name nothing: no task waits for it, no quest claims it, no quest waits for the quest.
    constexpr std::string_view blank = "@blank@";
    Add("Task", {{"TaskId", "99001"}, {"TaskCode", std::string(blank)}, {"PrerequisiteTask", ""}});
    Add("Quest", {{"QuestId", "99001"}, {"QuestCode", std::string(blank)}, {"Task2", ""}, {"PrerequistieQuest1", ""}});
    // Add is given a placeholder for the code, and the finished text of the sheet has it replaced
    // by two quotes. That makes the cell a quoted empty text, as distinct from the bare empty
    // cells of the other lines.
    for (const std::string sheet : {"Task", "Quest"})
        File::WriteAllText(SheetPath(sheet), Strings::Replace(File::ReadAllText(SheetPath(sheet)), blank, "\"\""));
    ASSERT_TRUE(Commit());

    // quote() makes the empty code visible as two quotes, so it can be told from null. The quest
    // id is 0 because the empty Task2 cell of the quest does not claim this task.
    EXPECT_EQ(Select("quote(code), quest_id from task where task_id = 99001"), "''|0");
    EXPECT_EQ(Select("count(*) from task where prereq_task_id = 99001"), "0");
    EXPECT_EQ(Select("count(*) from quest_prerequisite where pre_value = 99001"), "0");
    EXPECT_THAT(Logged, HasSubstr("Error when importing quest: , prerequisite quest 1 not found: \n"));
}

TEST_F(Import, AQuestThatUnlocksItsShopperMarksHerAndMannequinsReadTheirListsByOne)
{
    Add("Character", {{"CharacterId", "900"},
                      {"CharacterName", "Twin A"},
                      {"CharacterDisplayName", "Twin"},
                      {"CharacterType", "unique customer"},
                      {"CashChance", ""},
                      {"Starts Deactivated?", "2"}});
    Add("Character", {{"CharacterId", "901"},
                      {"CharacterName", "Twin B"},
                      {"CharacterDisplayName", "Twin"},
                      {"CharacterType", "customer"},
                      {"Starts Deactivated?", "0"}});
    // The action decides whether the quest is noted at its shopper. Action 1 marks character 900
    // with quest 9001, action 2 leaves 901 at 0, and the unknown shopper 4242 does not stop the
    // import.
    const auto quest = [&](const std::string& id, const std::string& shopper, const std::string& action) {
        Add("Quest", {{"QuestId", id}, {"QuestCode", "Shopper" + id}, {"Shopper", shopper}, {"ShopperAction", action}});
    };
    quest("9001", "900", "1");
    quest("9002", "901", "2");
    quest("9003", "4242", "1");
    Add("Mannequin", {{"ListType", "1"}, {"DefinitionType", "2"}, {"DefinitionId", "7"}});
    Add("Mannequin", {{"ListType", "0"}, {"DefinitionType", "1"}, {"DefinitionId", "1"}});
    ASSERT_TRUE(Commit());
    // Any "Starts Deactivated?" number but 0 could set the flag; here 2 gives 1 and 0 gives 0. The
    // two characters share a display name, and both are stored.
    EXPECT_EQ(Select("character_id, unlock_quest_id, cash_chance, start_deactivated from character "
                     "where character_id >= 900 order by 1"),
              "900|9001|0|1;901|0|0|0");
    // The rows come back last line first. List type 1 is white and 0 is black; definition type 1
    // is a category and 2 a template.
    EXPECT_EQ(Select("list_type, definition_type from mannequin_setting order by mannequin_setting_id desc limit 2"),
              "black|category;white|template");
}

TEST_F(Import, AQuestEventNamedTwiceIsStoredTwiceAndFoundByItsFirstId)
{
    Add("QuestEvent", {{"QuestEventID", "5"}, {"QuestEvent", " Spring "}, {"Duration", ""}});
    // The name of the first event is trimmed, so both lines are called Spring. The second is
    // reported and still stored, but the name goes on pointing to the first.
    Add("QuestEvent", {{"QuestEventID", "6"}, {"QuestEvent", "Spring"}, {"Duration", "2.5"}});
    Add("Quest", {{"QuestId", "9001"}, {"QuestCode", "Spring Quest"}, {"QuestEvent", "Spring"}});
    ASSERT_TRUE(Commit());
    // An empty duration is read as 0, and a fraction such as 2.5 is kept.
    EXPECT_EQ(Select("quest_event_id, quest_event_name, duration from quest_event order by 1"),
              "5|Spring|0;6|Spring|2.5");
    EXPECT_EQ(Select("quest_event_id from quest where quest_id = 9001"), "5");
    EXPECT_THAT(Logged, HasSubstr("QuestEventID: 6 already added"));
}

TEST_F(Import, ATileIsHiddenByAOneAndAWallpaperByAnyNumberAboveNought)
{
    // "Y" and "true" are no marks in this column, and neither is 2: of the four tiles the one with
    // "1" is hidden.
    for (const auto& [id, hidden] : {std::pair{"901", "1"}, {"902", "2"}, {"903", "Y"}, {"904", "true"}})
        Add("Tile", {{"FloorTileId", id}, {"DisplayName", std::string("Tile ") + id}, {"IsHidden", hidden}});
    const std::string path = "Project/AssetBundles/walls/set1/wall_01";
    // The ids are built from the cell under test: "2" gives 902, "0" gives 900, and the empty cell
    // gives 90. Above nought means hidden here, so the 2 that leaves a tile visible hides a
    // wallpaper.
    for (const std::string hidden : {"2", "0", ""})
        Add("Wall", {{"WallpaperId", "90" + hidden},
                     {"DisplayName", "Wall " + hidden},
                     {"IsHidden", hidden},
                     {"ResourcePath", path}});
    ASSERT_TRUE(Commit());
    // A tile's flag falls back to 0 for words that are no number, without a fault. A wallpaper
    // marked "Y" would fail the build, as the cases for bad lines show.
    EXPECT_EQ(Select("floor_tile_id, is_hidden from floor_tile where floor_tile_id >= 900 order by 1"),
              "901|1;902|0;903|0;904|0");
    // The bundle's name is made of the first and the last part behind AssetBundles, so
    // walls/set1/wall_01 becomes walls.wall_01 and the folder between them is dropped.
    EXPECT_EQ(Select("wallpaper_id, is_hidden, bundle_name, streaming_bundle_filename from wallpaper "
                     "where wallpaper_id >= 90 order by 1"),
              "90|0|walls.wall_01|walls.wall_01;900|0|walls.wall_01|walls.wall_01;902|1|walls.wall_01|walls.wall_01");
}

TEST_F(Import, BoostersAreVideoByAOneAndAdOffersForgiveTheirNumbers)
{
    for (const auto& [id, video] : {std::pair{"901", "1"}, {"902", "0"}, {"903", "Y"}, {"904", "true"}})
        Add("Booster", {{"BoosterId", id}, {"TypeName", "xp"}, {"IsVideo", video}});
    // An empty rate is told and stored as 0 instead of costing the line.
    Add("AdsOfferType", {{"Type", "7"}, {"Name", "Unrated"}, {"RandomRate", ""}});
    // A type that is no number becomes 0. The first such line is stored under 0, and the second
    // would have the same key: it is told and left out.
    Add("AdsOfferType", {{"Type", "x"}, {"Name", "First Unread"}});
    Add("AdsOfferType", {{"Type", "y"}, {"Name", "Second Unread"}});
    Add("AdsOfferContent", {{"AdsOfferContentId", "90"}, {"Type", "2"}, {"RewardMin", "many"}});
    ASSERT_TRUE(Commit());
    EXPECT_EQ(Select("booster_id, type_name, is_video from booster where booster_id > 900 order by 1"),
              "901|xp|1;902|xp|0;903|xp|0;904|xp|0");
    EXPECT_EQ(Select("type, name, random_rate from ads_offer_type where type in (0, 7) order by 1"),
              "0|First Unread|20;7|Unrated|0");
    EXPECT_EQ(Select("count(*) from ads_offer_type where name = 'Second Unread'"), "0");
    EXPECT_EQ(Select("reward_min from ads_offer_content where ads_offer_content_id = 90"), "0");
    for (const std::string told :
         {"Failed to parse AdsOfferType 7 RandomRate: \n", "Failed to parse AdsOfferType: x",
          "Failed to parse AdsOfferType: y", "Failed to parse AdsOfferContent 90 RewardMin: many"})
        EXPECT_THAT(Logged, HasSubstr(told));
}

TEST_F(Import, MysterySetsForgiveTheirNumbersAndTablesThatNumberTheirLinesTakeEveryLine)
{
    const auto set = [&](const std::string& id, Cells cells) {
        // Start and end are empty unless a test gives them, and then both columns get the same
        // value, which the query checks by comparing them.
        cells.insert({{"MysterySetId", id}, {"DisplayName", "Set " + id}, {"StartTime", ""}, {"EndTime", ""}});
        Add("MysterySet", cells);
    };
    set("90", {{"Duration", "48"}, {"RewardContentType", "Coins"}});
    set("91", {{"Duration", "1.5"}});
    set("92", {{"StartTime", "soon"}});
    Empty("MysterySetContent");
    const auto content = [&](const std::string& id, const std::string& type) {
        Add("MysterySetContent", {{"MysterySetContentId", id},
                                  {"MysterySetId", "90"},
                                  {"ContentTypeName", type},
                                  {"ContentId", "17"},
                                  {"TicketCost", "1"},
                                  {"Quantity", "1"}});
    };
    // Ids that repeat or are missing do not matter in this sheet, because the table numbers its
    // rows itself. The line without a content type is the one that does not arrive, so four lines
    // make the rows 1 to 3.
    content("7", "Furniture");
    content("7", "Furniture");
    content("", "Furniture");
    content("8", "");
    Empty("QuickSell");
    // The ids 5, 5 and an empty one are stored as 1, 2 and 3.
    for (const std::string id : {"5", "5", ""})
        Add("QuickSell", {{"QuickSellId", id}, {"EstimateSoldOutTime", "30"}, {"RequiredGem", "1"}});
    ASSERT_TRUE(Commit());
    EXPECT_EQ(Select("group_concat(quick_sell_id) from quick_sell"), "1,2,3");
    // The unknown reward kind Coins becomes none, and the duration 1.5 is no whole number and
    // becomes 0. Set 92 is missing from the rows: an unreadable time costs the line, where an
    // unreadable number does not.
    EXPECT_EQ(Select("mystery_set_id, duration, reward_content_type, start_time = end_time from mystery_set "
                     "where mystery_set_id >= 90 order by 1"),
              "90|48|none|1;91|0|item|1");
    EXPECT_EQ(Select("mystery_set_content_id, content_type, content_id from mystery_set_content order by 1"),
              "1|furniture|17;2|furniture|17;3|furniture|17");
    for (const std::string told :
         {"Failed to parse RewardContentTypeName of MysterySet90::Coins", "Failed to parse duration of MysterySet91",
          "Expection in mysrerySet92", "Failed to parse MysterySetContentId of MysterySetContent90"})
        EXPECT_THAT(Logged, HasSubstr(told));
}

TEST_F(Import, TextureLayersListTheirLayersInSheetOrderAndEachImportReadsThemAfresh)
{
    using namespace Korrin::CSVImporters;
    // The sheet is written by hand so that its lines are known: texture 10 has the layers 3, 4 and
    // 7, with 4 on a line marked N.
    const std::string sheet = Folder / "Qoxa Balancing 2 - AppLibrary3dTextureLayer.csv";
    File::WriteAllText(sheet, "Import,AppLibrary3dTextureLayerId,AppLibrary3dTextureId,AppLibrary3dLayerId\n"
                              "Y,1,10,3\ny,2,11,5\nN,3,10,4\nY,4,10,7\n");
    ImportedData data;
    BuildLog log;
    AppLibrary3dTextureLayerImporter layers(sheet, data, log);
    // Both calls fill the same map. If the importer did not start afresh, texture 10 would have 3,
    // 7, 3, 7 after the second one.
    layers.Import();
    layers.Import();
    EXPECT_EQ(data.TextureLayers, (LayersById{{10, {3, 7}}, {11, {5}}}));
}

TEST_F(Import, AProductKeepsOnlyAPastExpiryAndRepeatedNamesCountOnOneCounter)
{
    // The clock is fixed so that yesterday and tomorrow are known days; this moment lies in
    // November 2023.
    Clock::UseVirtual(DateTime::FromUnixSeconds(1'700'000'000));
    // Days are written as the sheets write them, month first.
    const auto day = [](int days) { return (Clock::Now() + TimeSpan::FromDays(days)).ToString("M/d/yyyy"); };
    const auto product = [&](const std::string& id, Cells cells) {
        cells.insert({{"ProductId", id}, {"ItemName", "Twin"}, {"ItemId", ""}, {"PropsId", "1"}});
        Add("Product", cells);
    };
    // Yesterday's expiry is kept, while tomorrow's on the next line is stored as year 1, the same
    // as no date at all. "yes" does not set the video flag; "Yes" does.
    product("901", {{"Expiry", day(-1)}, {"CustomersPerMinute", "0.5"}, {"IsVideoAdsItem", "yes"}});
    // 0.125 a minute is 7.5 an hour and is stored as 8, while 22.5 in an earlier test is stored as
    // 22. Halves therefore go to the even number, and a change to plain rounding up or cutting off
    // would break one of the two.
    product("902", {{"Expiry", day(1)}, {"CustomersPerMinute", "0.125"}, {"IsVideoAdsItem", "Yes"}});
    product("903", {});
    ASSERT_TRUE(Commit());
    // The first Twin keeps its name, the second becomes Twin_0 and the third Twin_1. The suffix
    // counts repetitions from 0.
    EXPECT_EQ(Select("product_id, name, substr(expiry, 1, 4), customers_per_hour, is_video_ads_item from product "
                     "where product_id between 901 and 903 order by 1"),
              "901|Twin|2023|30|0;902|Twin_0|0001|8|1;903|Twin_1|0001|200|0");
    EXPECT_THAT(Logged, HasSubstr("Duplicated ItemName Twin for product 903"));
}

TEST_F(Import, AnItemTakesTheFirstFourLayersOfItsTextureAndKeepsTheRestOfFewer)
{
    Add("Item", {{"ItemId", "30001"}, {"AppLibrary3dAssetId", "30001"}, {"AppLibrary3dTextureId", "30001"}});
    Add("Item", {{"ItemId", "30002"}, {"AppLibrary3dAssetId", "30002"}, {"AppLibrary3dTextureId", "30002"}});
    // Texture 30001 gets the layers 51 to 53 here, and 30002 gets 54 and 55. The two lines after
    // the loop return to 30001, so the layers of a texture need not stand together in the sheet.
    for (int layer = 51; layer <= 55; ++layer) {
        Add("AppLibrary3dLayerList", {{"AppLibrary3dLayerId", std::to_string(layer)}});
        Add("AppLibrary3dTextureLayer", {{"AppLibrary3dTextureLayerId", std::to_string(layer)},
                                         {"AppLibrary3dTextureId", layer <= 53 ? "30001" : "30002"},
                                         {"AppLibrary3dLayerId", std::to_string(layer)}});
    }
    Add("AppLibrary3dTextureLayer",
        {{"AppLibrary3dTextureLayerId", "56"}, {"AppLibrary3dTextureId", "30001"}, {"AppLibrary3dLayerId", "54"}});
    Add("AppLibrary3dTextureLayer",
        {{"AppLibrary3dTextureLayerId", "57"}, {"AppLibrary3dTextureId", "30001"}, {"AppLibrary3dLayerId", "55"}});
    ASSERT_TRUE(Commit());
    // Texture 30001 has five layers, and an item has room for four: 55 is dropped because it comes
    // last in the sheet. Texture 30002 has two, and the places left over stay 0.
    EXPECT_EQ(Select("item_id, conflict_layer_id_1, conflict_layer_id_2, conflict_layer_id_3, conflict_layer_id_4 "
                     "from item where item_id in (30001, 30002) order by 1"),
              "30001|51|52|53|54;30002|54|55|0|0");
}

// A line's cells are read in the sheet's order, so of two bad cells the earlier is the one told.
TEST_F(Import, AProductLineIsToldByItsFirstBadCell)
{
    // Three cells of this line cannot be read. The report names one, and which one follows from
    // the sheet's columns, not from the order in which the cells are listed here.
    Add("Product", {{"ProductId", "3"}, {"CustomersPerMinute", "many"}, {"IsVideoAdsItem", ""}, {"Quantity", "x"}});
    ASSERT_TRUE(Commit());
    EXPECT_THAT(Logged, HasSubstr("column \"CustomersPerMinute\": Product import have exception ProductId: 3"));
}

TEST_F(Import, ADealLineIsToldByItsFirstBadCell)
{
    // The empty price is reached before the bad VipPoint. The deal is left out, but the import as
    // a whole goes through.
    Add("Deals", {{"DealID", "8"}, {"DealName", "Autumn"}, {"P", "1"}, {"USD", ""}, {"VipPoint", "x"}});
    ASSERT_TRUE(Commit());
    EXPECT_THAT(Logged, HasSubstr("column \"USD\": Expection in SpecialDealImporter8"));
    EXPECT_EQ(Select("count(*) from special_deal where special_deal_id = 8"), "0");
}

TEST_F(Import, ALookLineIsToldByTheFirstCellThatMakingTheLookReads)
{
    // A fixture that can be made like an ordinary object inside a test. TestBody is purely virtual
    // in the test library and has to be defined for that, and the using line opens members that
    // are otherwise closed to the outside. SetUp is not called for such an object, so what it
    // needs must come from its constructor.
    struct Build : SheetsTest {
        void TestBody() override {}
        using SheetsTest::Add, SheetsTest::Cells, SheetsTest::Logged, SheetsTest::Run;
    };
    const std::vector<std::pair<Build::Cells, std::string>> cases{
        {{{"IsVideoAdsItem", ""}, {"BrandId", "x"}}, "column \"IsVideoAdsItem\": "},
        {{{"BrandId", "x"}, {"Expiry", "soon"}}, "column \"BrandId\": FormatError: ParseInt failed: x"},
    };
    for (const auto& [cells, fault] : cases) {
        // A broken look stops the whole build, so each case gets sheets and a log of its own.
        // Otherwise the fault of the first case would be met again in the second.
        Build sheets;
        Build::Cells line = cells;
        // try_emplace adds the id and the name only where the case has not set them.
        line.try_emplace("YouCustomizationId", "8999");
        line.try_emplace("Name", "Broken Look");
        sheets.Add("Look", line);
        EXPECT_FALSE(sheets.Run());
        EXPECT_THAT(sheets.Logged, HasSubstr(fault));
    }
}

TEST_F(Import, AQuestEventWithoutANameIsToldByItsNameBeforeItsDuration)
{
    // Both cells are faulty. That no ParseFloat message appears shows that the duration was not
    // reached after the missing name.
    Add("QuestEvent", {{"QuestEventID", "5"}, {"QuestEvent", ""}, {"Duration", "x"}});
    EXPECT_FALSE(Run());
    EXPECT_THAT(Logged, HasSubstr("column \"QuestEvent\": "));
    EXPECT_THAT(Logged, testing::Not(HasSubstr("ParseFloat failed")));
}

TEST_F(Import, ATaskThatFailsIsToldByItsFailureAndThenByItsId)
{
    Add("Task", {{"TaskId", "40099"}, {"TaskCode", "Broken"}, {"VariableC", "x"}});
    ASSERT_TRUE(Commit());
    // The position of the failure is kept, and the search for the task's id starts from there.
    // That proves the order of the two messages and not just their presence.
    const size_t failure = Logged.find("ParseInt failed: x");
    ASSERT_NE(failure, std::string::npos) << Logged;
    EXPECT_NE(Logged.find("Task ID: 40099 create failed", failure), std::string::npos) << Logged;
}

TEST_F(Import, SeveralExpiredRowsMayShareAnItem)
{
    for (const std::string id : {"1", "2"}) {
        // The two products and the two looks carry names of their own but leave what they refer to
        // the same. With their expiry in the past this is accepted, and the 2 + 2 rows are all
        // stored.
        Add("Product",
            {{"ProductId", id}, {"ItemName", "Old " + id}, {"ItemId", ""}, {"PropsId", "1"}, {"Expiry", "1/1/2020"}});
        Add("Look", {{"YouCustomizationId", id}, {"Name", "Old " + id}, {"Expiry", "1/1/2020"}});
    }
    ASSERT_TRUE(Run());
    EXPECT_EQ(Select("count(*) from (select expiry from product union all select expiry from you_customization) where "
                     "expiry like '2020%'"),
              "4");
}

// A pose is hidden by a 1 alone, and finds its quest event by the exact name: blanks around it are no name, and a name
// in another case is told.
TEST_F(Import, APoseIsHiddenByAOneAndFindsItsEventByTheExactName)
{
    Add("QuestEvent", {{"QuestEventID", "5"}, {"QuestEvent", "Spring"}, {"Duration", "1"}});
    Add("Pose", {{"PoseId", "900"}, {"Name", "Pose 900"}, {"IsHidden", "2"}, {"QuestEvent", " Spring "}});
    Add("Pose", {{"PoseId", "901"}, {"Name", "Pose 901"}, {"IsHidden", "1"}, {"QuestEvent", "spring"}});
    Add("Pose", {{"PoseId", "902"}, {"Name", "Pose 902"}, {"IsHidden", "0"}, {"QuestEvent", "   "}});
    Commit();
    // IsHidden "2" does not hide a pose, although it hides a wallpaper. Event " Spring " is
    // trimmed and found, "spring" is not, and a cell of blanks counts as no name and gives no
    // message.
    EXPECT_EQ(Select("pose_id, is_hidden, quest_event_id from pose where pose_id >= 900 order by 1"),
              "900|0|5;901|1|0;902|0|0");
    EXPECT_THAT(Logged, HasSubstr("Pose id 901, questEventName: spring not Found, Please double check!\n"));
    EXPECT_THAT(Logged, testing::Not(HasSubstr("Pose id 900,")));
    EXPECT_THAT(Logged, testing::Not(HasSubstr("Pose id 902,")));
}

// A dialog is made of every line of its tag wherever they stand; a question without a second speaker is a plain step,
// a second speaker without a question a result, and a backdrop that is not there is none.
TEST_F(Import, ADialogGathersItsLinesAndTellsItsStepsByTheirSpeakers)
{
    const auto line = [&](const char* tag, const char* order, Cells cells) {
        // The speaker, content, face, body and background cells that a call does not name are
        // emptied, so that the kind of the step depends on the cells the test gives and on nothing
        // left over.
        cells.insert({{"SlideshowTag", tag}, {"Order", order}});
        for (const char* header :
             {"Speaker1", "Content1", "Face1", "Body1", "BG1", "PromptContent", "PromptFace", "PromptBody", "Speaker2",
              "Content2", "Face2", "Body2", "BG2", "Speaker3", "Content3", "Face3", "Body3", "BG3"})
            cells.try_emplace(header, "");
        Add("Dialog", cells);
    };
    line("Edge-Spread", "1", {{"Speaker1", "1"}, {"Content1", "Hello"}, {"BG1", "1"}, {"PromptContent", "Which?"}});
    // The "0" as prompt means no question, so the second speaker makes this a result. Three result
    // slides are written, and the text of speaker 2 lands in the one numbered 2. Background 7 does
    // not exist and becomes 0.
    line("Edge-Other", "1", {{"PromptContent", "0"}, {"Speaker2", "5"}, {"Content2", "Fine"}, {"BG2", "7"}});
    line("Edge-Spread", "2", {{"Speaker1", "1"}, {"Content1", "Bye"}});
    Commit();
    // The dialogs are numbered by their first line, so Edge-Spread comes before Edge-Other
    // although its second line stands after it.
    EXPECT_EQ(Select("code from slideshow where code like 'Edge-%' order by slideshow_id"), "Edge-Spread;Edge-Other");
    // The slides keep the sheet's order and not the dialogs': the second step of Edge-Spread
    // follows the three slides of Edge-Other.
    EXPECT_EQ(Select("s.code, l.\"order\", l.slide_type_string, l.sub_order, l.content, l.target_character_id, "
                     "l.slide_bg_id from slide l join slideshow s using (slideshow_id) where s.code like 'Edge-%' "
                     "order by l.slide_id"),
              "Edge-Spread|1|normal|1|Hello|1|1;Edge-Other|1|result|1||0|0;Edge-Other|1|result|2|Fine|5|0;"
              "Edge-Other|1|result|3||0|0;Edge-Spread|2|normal|1|Bye|1|0");
}

// A bundle counts its items among its contents; one without contents, or whose cell is no number, is told and left
// out, and a content id met again is reported.
TEST_F(Import, ABundleCountsItsItemsAndOneWithoutContentsIsLeftOut)
{
    const auto content = [&](const char* id, const char* choice, const char* type, const char* contentId) {
        Add("ChicChoiceContent", {{"ChicChoiceContentId", id},
                                  {"ChicChoiceId", choice},
                                  {"ContentType", type},
                                  {"ContentId", contentId},
                                  {"Amount", "1"}});
    };
    // Bundle 901 has cash and an occasion, neither of which counts as an item, so its count is 0.
    // Bundle 902 has a product and gems and counts 1, even though product 99999 does not exist.
    content("9101", "901", "Cash", "0");
    content("9102", "901", "occasion", "3");
    content("9103", "902", "Product", "99999");
    content("9104", "902", "Gem", "9977");
    // Content id 9977 was met before, in bundle 902. The message names the bundle of the line now
    // read, 903.
    content("9105", "903", "Cash", "9977");
    // Bundle 900 gets no content line and is left out for that reason. The deal id 0 means that no
    // deal sells the bundle, so its count comes from its contents.
    for (const char* id : {"900", "901", "902"})
        Add("ChicChoice", {{"ChicChoiceId", id}, {"DealId", "0"}, {"RepeatPurchase", "0"}});
    Add("ChicChoice", {{"ChicChoiceId", "903"}, {"DealId", "0"}, {"RepeatPurchase", "Y"}});
    Commit();
    EXPECT_EQ(Select("chic_choice_id, item_count from chic_choice where chic_choice_id >= 900 order by 1"),
              "901|0;902|1");
    EXPECT_THAT(Logged, testing::ContainsRegex("ChicChoiceId 900\n[^\n]*not present"));
    EXPECT_THAT(Logged, testing::ContainsRegex("ChicChoiceId 903\n[^\n]*ParseInt failed: Y"));
    EXPECT_THAT(Logged, HasSubstr("chicChoiceContent:9105-- product id: 9977 already in chicChoice: 903"));
}

TEST_F(Import, PropsNameTheirBundlesByFirstAndLastFolder)
{
    // The name takes the first and the last part behind AssetBundles: props/shirts/red_shirt
    // becomes props.red_shirt, and Furniture01/Chair/Chair15_L01 becomes Furniture01.Chair15_L01.
    Add("Props", {{"PropsId", "90001"},
                  {"DisplayGraphicsResourcePath", "Project/AssetBundles/props/shirts/red_shirt"},
                  {"PropsType1", "product"},
                  {"PropsResourcePath1", "Project/AssetBundles/Furniture01/Chair/Chair15_L01"}});
    // A display graphic that names no bundle is no graphic: the row is still written.
    Add("Props", {{"PropsId", "90002"}, {"DisplayGraphicsResourcePath", "Rack"}});
    ASSERT_TRUE(Run());
    // "Rack" has no folder in front and leaves the display bundle empty. The same word in
    // PropsResourcePath1 fails the build, so the two columns differ in how strict they are.
    EXPECT_EQ(Select("props_id, display_graphics_bundle_name, props_bundle_name_1 from props where props_id > 90000 "
                     "order by 1"),
              "90001|props.red_shirt|Furniture01.Chair15_L01;90002||Props.Lipstick");
}

TEST_F(Import, ARefusedTaskLeavesTheStoredOneAlone)
{
    // Id 40031 already belongs to a task of the sheet. The second line is refused together with
    // its code and its prerequisite.
    Add("Task", {{"TaskId", "40031"}, {"TaskCode", "Impostor"}, {"PrerequisiteTask", "Hang Of It1"}});
    // This quest claims the refused task by its code. The stored task must keep its own quest
    // 4003, which it would lose if the refused record still reached the table.
    Add("Quest", {{"QuestId", "1"}, {"QuestCode", "Extra"}, {"Task1", "Impostor"}});
    Add("TaskMeta", {{"TaskId", "40031"}});
    Add("TaskMeta", {{"TaskId", "40011"}});
    ASSERT_TRUE(Commit());
    // The row is the one of the first line: its code, its quest and no prerequisite. The meta
    // lines are numbered by their table, and the first of them links to the stored 40031.
    EXPECT_EQ(Select("code, quest_id, prereq_task_id from task where task_id = 40031"), "Room on the Rail1|4003|0");
    EXPECT_EQ(Select("task_meta_id, task_id from task_meta order by 1"), "1|40031;2|40011");
}

TEST_F(Import, ATaskReimportSavesOverEachTaskUnderItsStoredId)
{
    using namespace Korrin::CSVImporters;
    ASSERT_TRUE(Commit());
    // The first Commit made the database. From here the test works on it with its own connection,
    // and the scope makes that connection the one that records save through. The scope is declared
    // after the data and therefore ends before it.
    ImportedData data;
    data.Connection = New<SQLite::SQLiteConnection>(Folder / "app.db");
    const Vessa::Data::ConnectionScope scope(data.Connection);
    // The table is emptied so that the first import by hand is a plain one into no rows.
    data.Connection->Execute("delete from task");
    BuildLog log;
    ASSERT_GT(TaskImporter(SheetPath("Task"), data, log).Import(), 0);
    // The quests link their tasks after the sheet is read: each task's own quest shows whose row a save wrote.
    for (const auto& [code, task] : data.Tasks) {
        // Each task writes its own id into another column and is saved. If the id held in memory
        // were not the id of its row, the two columns would differ for that row.
        task->QuestId = task->TaskId;
        task->Save();
    }
    const std::string columns = "task_id, code, quest_id, prereq_task_id, task_type, variable_x, variable_n, "
                                "description from task order by task_id";
    const std::string first = Select(columns);
    // The tutorial's exchanged tasks are stored under each other's sheet id, and must come back under their own.
    ASSERT_THAT(first, HasSubstr("40021|Ready, Set, Sell1|40021|0|37|2000|1|Order the Tea Dress"));
    ASSERT_THAT(first, HasSubstr("40022|Ready, Set, Sell2|40022|40021|1|2000|1|Stock the Tea Dress"));

    const std::string tasks = File::ReadAllText(SheetPath("Task"));
    File::WriteAllText(SheetPath("Task"), Strings::Replace(tasks, "Put on a dress", "Put on a new dress"));
    // The fourth argument makes this an import over rows that exist. Changing one description in
    // the sheet first shows that the rows are really written again, while ids, quests and
    // prerequisites have to come out as before.
    ASSERT_GT(TaskImporter(SheetPath("Task"), data, log, true).Import(), 0);
    EXPECT_EQ(Select(columns), Strings::Replace(first, "Put on a dress", "Put on a new dress"));
    // As many rows as tasks in memory: the second import has replaced rows and added none.
    EXPECT_EQ(Select("count(*) from task"), std::to_string(data.Tasks.size()));
    EXPECT_EQ(log.ProblemCount(), 0) << Logged;
    EXPECT_EQ(data.Tasks.at("Ready, Set, Sell1")->TaskId, 40021);
    EXPECT_EQ(data.Tasks.at("Ready, Set, Sell2")->TaskId, 40022);
}

TEST_F(Import, MysterySetsKeepTheIdsOfEveryKind)
{
    // The kind is recognised in lower case and with a blank behind it. Product 2000 is stored as
    // the item that it stands for, 801, under the kind item.
    Add("MysterySet", {{"MysterySetId", "4"},
                       {"DisplayName", "Garden"},
                       {"UnlockLevel", "1"},
                       {"RewardGem", "0"},
                       {"Weight", "1"},
                       {"RewardContentType", "product "},
                       {"RewardContentId", "2000"}});
    // The two kinds need different content ids, chosen by the kind in the loop. "LOOK" in capitals
    // is accepted, and look 8305 is resolved to its item 21601.
    for (const auto& [type, id] : Cells{{"Furniture", "17"}, {"LOOK", "8305"}})
        Add("MysterySetContent", {{"MysterySetContentId", type == "LOOK" ? "901" : "900"},
                                  {"MysterySetId", "4"},
                                  {"ContentTypeName", type},
                                  {"ContentId", id},
                                  {"TicketCost", "1"},
                                  {"Quantity", "1"}});
    ASSERT_TRUE(Run());
    EXPECT_EQ(Select("reward_content_type, reward_content_id from mystery_set where mystery_set_id = 4"), "item|801");
    // Contents are also noted at the things themselves: the furniture and the item get the set's
    // id 4 as their collection.
    EXPECT_EQ(Select("furniture_id from furniture where collection_id = 4 union all select item_id from item where "
                     "collection_id = 4"),
              "17;21601");
}

TEST_F(Import, AMysterySetsLostLookAndAContentsUnreadableSetAreToldAsTheSheetsFirstReaderTold)
{
    Add("MysterySet", {{"MysterySetId", "5"},
                       {"DisplayName", "Lost"},
                       {"UnlockLevel", "1"},
                       {"RewardGem", "0"},
                       {"Weight", "1"},
                       {"RewardContentType", "Look"},
                       {"RewardContentId", "1"}});
    // The set's id is the cell that cannot be read, but the message speaks of the content's id and
    // ends with 77, the number of the content line.
    Add("MysterySetContent", {{"MysterySetContentId", "77"},
                              {"MysterySetId", "x"},
                              {"ContentTypeName", "Furniture"},
                              {"ContentId", "17"},
                              {"TicketCost", "1"},
                              {"Quantity", "1"}});
    Commit();
    EXPECT_THAT(Logged, HasSubstr("mysterySetContentId 5LookId:1 not found"));
    EXPECT_THAT(Logged, HasSubstr("Failed to parse MysterySetContentId of MysterySetContent77"));
    // A look that is not found keeps the kind item with id 0, and the set itself is stored.
    EXPECT_EQ(Select("reward_content_type, reward_content_id from mystery_set where mystery_set_id = 5"), "item|0");
}

// A set past the last four deals has no level of theirs: it is told with its place and stored at level 0.
TEST_F(Import, ARewardSetBeyondTheDealsIsToldAndStoredAtLevelZero)
{
    for (const char* sheet : {"Deals", "DealContents", "RewardDealSet", "RewardDealSetContent"})
        Empty(sheet);
    const std::array levels{"5", "1", "3", "3", "9", "7", "2", "4"};
    // Sorted, the levels are 1, 2, 3, 3, 4, 5, 7, 9. Set 1 takes the level at place 0, set 2 the
    // one at place 4, and set 3 asks for place 8, which is one past the end.
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string id = std::to_string(i + 1);
        Add("Deals", {{"DealID", id}, {"DealName", id}, {"MinBundleLevel", levels.at(i)}, {"P", "1"}, {"USD", "1"}});
    }
    for (const char* id : {"1", "2", "3"})
        Add("RewardDealSet", {{"RewardDealSetId", id}, {"DisplayName", id}, {"RewardDealSetOrder", id}});
    Commit();
    EXPECT_EQ(Select("reward_deal_set_id, unlock_level from reward_deal_set order by 1"), "1|1;2|4;3|0");
    // The count in the message is the set's place from 0, so the third set is told with 2.
    EXPECT_THAT(Logged, HasSubstr("Expection in RewardDealSet:3:  count:2\n"));
}

TEST_F(Import, RewardSetsTakeTheirLevelsFromDealsInFours)
{
    for (const char* sheet : {"Deals", "DealContents", "RewardDealSet", "RewardDealSetContent"})
        Empty(sheet);
    for (const std::string level : {"5", "1", "3", "6", "9"})
        Add("Deals", {{"DealID", level}, {"DealName", level}, {"MinBundleLevel", level}, {"P", "1"}, {"USD", "1"}});
    // The orders are compared as texts, and "10" comes before "2". Set 2 is therefore the first
    // and takes level 1, and set 1 is the second and takes the fifth of the sorted levels 1, 3, 5,
    // 6, 9, which is 9.
    Add("RewardDealSet", {{"RewardDealSetId", "1"}, {"RewardDealSetOrder", "2"}});
    Add("RewardDealSet", {{"RewardDealSetId", "2"}, {"RewardDealSetOrder", "10"}});
    ASSERT_TRUE(Run());
    EXPECT_EQ(Select("reward_deal_set_id, unlock_level from reward_deal_set order by 1"), "1|9;2|1");
}

// A content that names a product or a look that is not there is stored, told by its id and then by what it lacks.
TEST_F(Import, AChicChoiceContentOfNoProductIsToldAndKept)
{
    Add("ChicChoiceContent", {{"ChicChoiceContentId", "9002"}, {"ContentType", "product"}, {"ContentId", "99999"}});
    Commit();
    EXPECT_THAT(Logged, testing::ContainsRegex("\n9002\n[^\n]*there is no Product 99999\n"));
    EXPECT_EQ(Select("content_id from chic_choice_content where chic_choice_content_id = 9002"), "99999");
}

// A group's id is a plain number: one that is no number, a thousands comma included, is told and taken as 0, and a
// second line of id 0 is told and passed over.
TEST_F(Import, AGroupOfNoNumberIsToldAndStoredAsZeroOnce)
{
    for (const char* sheet : {"StyleGroups", "GlobalGroups"}) {
        Empty(sheet);
        // The empty id becomes 0 and is stored. "1,000" is told, becomes 0 as well and meets the
        // key already in the table; the UNIQUE message looked for below is the database's refusal.
        Add(sheet, {{"ID", ""}, {"Title", "First"}, {"GameBrowser", ""}});
        Add(sheet, {{"ID", "1,000"}, {"Title", "Second"}, {"GameBrowser", "y"}});
        // Blanks around the number and a minus sign are accepted, so this line is stored as -7.
        Add(sheet, {{"ID", " -7 "}, {"Title", "Third"}, {"GameBrowser", "Y"}});
    }
    Commit();
    EXPECT_THAT(Logged,
                testing::ContainsRegex("StyleGroups.csv:2: column \"ID\": Failed to parse id of StyleGroups\n"));
    EXPECT_THAT(Logged, HasSubstr("Failed to parse id of GlobalGroups1,000\n"));
    EXPECT_THAT(Logged, HasSubstr("UNIQUE"));
    EXPECT_EQ(Select("style_group_id, title, game_browser from style_group order by 1"), "-7|Third|1;0|First|0");
    EXPECT_EQ(Select("global_group_id, title, game_browser from global_group order by 1"), "-7|Third|1;0|First|0");
}

// A deal content names its ids as the line writes them; an unlock id that is no number is told, then the line's ids.
// Such a content unlocks nothing, which fails the build once the deals are linked.
TEST_F(Import, ADealContentTellsItsIdsAsWritten)
{
    const std::string type = R"(ContentType("SpecialDeal"/"VIP"))";
    // The id is repeated in the message with its comma, as the cell has it, and not as a number
    // made from it.
    Add("DealContents", {{type, "SpecialDeal"}, {"DealId/VIPLevel", "7"}, {"Type", "Product"}, {"UnlockId", "99,999"}});
    // An id that cannot be read at all gives two messages, first the fault and then the deal with
    // the cell's text. The expression below asks for them on neighbouring lines.
    Add("DealContents", {{type, "SpecialDeal"}, {"DealId/VIPLevel", "8"}, {"Type", "Pose"}, {"UnlockId", "lots"}});
    Commit();
    EXPECT_THAT(Logged, HasSubstr("record.DealId 7 ProductId:99,999 not found\n"));
    EXPECT_THAT(Logged, testing::ContainsRegex("ParseInt failed: lots\n[^\n]*deal id 8 unlock id: lots\n"));
}

// Only "Product" and "Look" written so name their item; "product" keeps the product's id, and a prop is no kind of
// content, told and stored as none.
TEST_F(Import, ARewardSetContentNamesItsItemOnlyForTheExactKind)
{
    Empty("RewardDealSetContent");
    const auto add = [&](const char* id, const char* type, const char* content, const char* quantity) {
        Add("RewardDealSetContent", {{"RewardDealSetContentId", id},
                                     {"RewardDealSetId", "1"},
                                     {"ContentTypeName", type},
                                     {"ContentId", content},
                                     {"Quantity", quantity}});
    };
    // Product 2000 is turned into its item 801 for the exact word. The next line gives the same
    // kind item but keeps 2000, because its word begins with a small letter.
    add("1", "Product", "2000", "1");
    add("2", "product", "2000", "1");
    add("3", "Prop", "5", "1");
    // The id x and the quantity are both told and neither costs the line: the table numbers the
    // row itself as 4, and the quantity becomes 0.
    add("x", "Pose", "7", "many");
    Commit();
    EXPECT_EQ(Select("reward_deal_set_content_id, content_type, content_id, quantity from reward_deal_set_content "
                     "order by 1"),
              "1|item|801|1;2|item|2000|1;3|none|5|1;4|pose|7|0");
    // The number in this message is the set's id 1 and not the content's 3.
    EXPECT_THAT(Logged, HasSubstr("Failed to parse ContentTypeName of RewardDealSetContent1::Prop\n"));
    EXPECT_THAT(Logged, HasSubstr("Failed to parse RewardDealSetContentId of RewardDealSetContentx\n"));
    EXPECT_THAT(Logged, HasSubstr("Failed to parse Quantity of RewardDealSetContentx\n"));
}

// The sets are read in the order of their order's text, and told in it.
TEST_F(Import, RewardSetsAreToldInTheOrderOfTheirOrder)
{
    for (const char* sheet : {"Deals", "DealContents", "RewardDealSet", "RewardDealSetContent"})
        Empty(sheet);
    Add("RewardDealSet", {{"RewardDealSetId", "a"}, {"RewardDealSetOrder", "2"}});
    Add("RewardDealSet", {{"RewardDealSetId", "b"}, {"RewardDealSetOrder", "10"}});
    Commit();
    EXPECT_THAT(Logged, testing::ContainsRegex("RewardDealSet.csv:3: column \"RewardDealSetId\": Failed to parse id of "
                                               "RewardDealSetb\n(.|\n)*RewardDealSet.csv:2: column "
                                               "\"RewardDealSetId\": Failed to parse id of RewardDealSeta\n"));
}

// A colour code is a name, "#" and six digits, with blanks anywhere. Faulty digits are told and the line is kept.
TEST_F(Import, FurnitureColoursAreReadFromTheirCodes)
{
    const auto piece = [&](const std::string& id, Cells cells) {
        // merge moves over only the keys that are still missing, so the colours and levels given
        // by a call stay, and the colour codes it leaves out are empty.
        cells.merge(Cells{{"FurnitureId", id},
                          {"DisplayName", "Piece " + id},
                          {"FurnitureType", "Belt Displays"},
                          {"ColorCode1", ""},
                          {"ColorCode2", ""},
                          {"ColorCode3", ""},
                          {"ColorCode4", ""}});
        Add("Furni", cells);
    };
    // "#VALUE!" is no colour, so its tag is not looked for.
    piece("900", {{"Import", "y"},
                  {"UnlockLevel", "5"},
                  {"CoinCost", "1,200"},
                  {"ColorCode1", " Pink #ff 00 80"},
                  {"ColorCode2", "#VALUE!"},
                  {"C2Color1", "No Such Tag"},
                  {"ColorCode3", "#00FF00"}});
    // Digits are read pair by pair up to the first that is no number, so a short text whose first pair is bad
    // leaves nothing unread to miss.
    piece("901", {{"UnlockLevel", "3"},
                  {"ColorCode1", "Odd#00GG00"},
                  {"ColorCode2", "Teal#0080807"},
                  {"ColorCode3", "Short#ZZ0"}});
    // The import cell is empty, so the line is not taken. Its level 0 would otherwise be the
    // lowest of its kind in the check at the end.
    piece("902", {{"Import", ""}, {"UnlockLevel", "0"}, {"ColorCode1", "Red#FF0000"}});
    ASSERT_TRUE(Commit()) << Logged;

    EXPECT_EQ(Select("furniture_id, coin_cost from furniture where furniture_id >= 900"), "900|1200;901|100");
    // "#ff 00 80" is read without its blanks as 255, 0, 128, and "#00FF00" is a colour without a
    // name. Seven digits are told, and the first three pairs 00, 80, 80 still give 0, 128, 128.
    // "00GG00" and "ZZ0" stop at their bad pair, and the parts from there on stay 0.
    EXPECT_EQ(Select("furniture_id, color_name, round(red * 255), round(green * 255), round(blue * 255), "
                     "color_tag_id_1 > 0 from furniture_color where furniture_id >= 900 order by furniture_color_id"),
              "900|Pink|255|0|128|1;900||0|255|0|1;901|Odd|0|0|0|1;901|Teal|0|128|128|1;901|Short|0|0|0|1");
    EXPECT_THAT(Logged, HasSubstr("Failed to parse RGB = 00GG00 into a Color object"));
    // A wrong length and a wrong digit have messages of their own, and both leave the build
    // standing. Five good digits do not: the third pair is then cut short, which is one of the
    // cases for bad lines below.
    EXPECT_THAT(Logged, HasSubstr("Expected an RGB string with a length of 6! rgb = 0080807"));
    EXPECT_THAT(Logged, HasSubstr("Failed to parse RGB = ZZ0 into a Color object"));
    // The lowest level of the kind's pieces, the line that is not marked aside.
    EXPECT_EQ(Select("min_unlock_level from furniture_type where display_name = 'Belt Displays'"), "3");
}

// One faulty line and what the build has to say about it. Report is a regular expression, so
// brackets that are meant as such need a backslash in it.
struct BadLine {
    std::string Sheet;
    std::map<std::string, std::string> Cells;
    std::string Report;
    // True when the fault ends the import before its closing message, false when the import runs
    // to its end and the build fails afterwards. In both cases the earlier output has to survive.
    bool RollsBack = true;
};

// The test library finds this function by its name and prints the sheet for a failed case, instead
// of the bytes of the struct.
void PrintTo(const BadLine& line, std::ostream* out)
{
    *out << line.Sheet;
}

class BadSheets : public SheetsTest, public testing::WithParamInterface<BadLine> {};

TEST_P(BadSheets, FailTheBuildAndKeepTheOldOutput)
{
    // The earlier output is a short text and no database. If the build opened or replaced the file
    // before it had succeeded, the text would be gone.
    File::WriteAllText(Folder / "app.db", "old");
    Add(GetParam().Sheet, GetParam().Cells);
    EXPECT_FALSE(Run());
    EXPECT_THAT(Logged, testing::ContainsRegex(GetParam().Report));
    // The closing message appears exactly when the case does not roll back, so one line covers
    // both kinds of failure.
    EXPECT_EQ(Strings::Contains(Logged, "import end"), !GetParam().RollsBack);
    EXPECT_EQ(File::ReadAllText(Folder / "app.db"), "old");
    EXPECT_FALSE(File::Exists(Folder / "sql_update.sql"));
}

INSTANTIATE_TEST_SUITE_P(
    Import, BadSheets,
    testing::Values(
        BadLine{"Level",
                {{"Level", "91"}, {"RewardGem", "12a"}},
                "Level.csv:92: column \"RewardGem\": .*ParseInt failed: 12a"},
        // The cells are read in the sheet's order, so the first fault named is the first in the line.
        BadLine{"Level",
                {{"Level", "92"}, {"ChallengeCashMultiplier", "lots"}, {"BaseVoteCash", "many"}},
                "column \"ChallengeCashMultiplier\": .*ParseFloat failed: lots"},
        BadLine{"Boutique", {{"BoutiqueId", "3"}, {"EndTime", "31/12/2020"}}, "column \"EndTime\": boutique:3"},
        BadLine{"Quest", {{"QuestId", "1"}, {"StartTime", "soon"}}, "column \"StartTime\": quest:1"},
        // A quest's duration is read before its numbers.
        BadLine{"Quest", {{"QuestId", "2"}, {"RewardGem", "x"}, {"Duration", "long"}}, "column \"Duration\""},
        // A wallpaper's bundle is named before its boutique is read.
        BadLine{
            "Wall", {{"WallpaperId", "900"}, {"ResourcePath", "Wall"}, {"IsHidden", "Y"}}, "\"Wall\" names no bundle"},
        // A character's chances are read before its occasions, as the sheet has them.
        BadLine{
            "Character", {{"CharacterId", "900"}, {"CashChance", "lots"}, {"Occasion1", "x"}}, "column \"CashChance\""},
        // Its occasions are read before their weights.
        BadLine{"Character",
                {{"CharacterId", "901"}, {"CharacterName", "Weighed"}, {"Weight1", "heavy"}, {"Occasion2", "x"}},
                "column \"Occasion2\": FormatError: ParseInt failed: x"},
        BadLine{"Furni",
                {{"FurnitureId", "900"}, {"C2Color1", "pink"}},
                "FurnitureID: 900 - ColorTag does not exist: pink"},
        BadLine{"Pose", {{"PoseId", "900"}}, "\"At Ease\" of pose 900 is empty or repeated"},
        // A slide's face and body are read before its speaker.
        BadLine{"Dialog",
                {{"SlideshowTag", "Talk-Faults"}, {"Speaker2", ""}, {"Speaker1", "x"}, {"Face1", "y"}},
                "Dialog.csv:[0-9]+: column \"Face1\": .*ParseInt failed: y"},
        BadLine{"Dialog",
                {{"SlideshowTag", "Talk-Faults"},
                 {"PromptContent", "Which?"},
                 {"Speaker2", "5"},
                 {"Speaker1", "x"},
                 {"PromptBody", "z"}},
                "Dialog.csv:[0-9]+: column \"PromptBody\": .*ParseInt failed: z"},
        // Furniture links its kind by display name, so a second kind of the same name is refused.
        BadLine{"FurniType",
                {{"Id", "900"}, {"Name", "rack_two"}},
                "FurniType.csv:[0-9]+: column \"DisplayName\": .*same key"},
        // The later sheets find a feature by its name, so a second feature of the same name is refused.
        BadLine{"Feature", {{"FeatureID", "990"}}, "Feature.csv:[0-9]+: column \"DisplayName\": .*same key"},
        // A price is stripped of its thousands commas before it is read: an empty one has none to lose.
        BadLine{"ExpandBoutique",
                {{"ExpandBoutiqueId", "900"}, {"BoutiqueLevel", "90"}, {"CoinCost", ""}},
                "ExpandBoutique.csv:[0-9]+: column \"CoinCost\": .*empty"},
        BadLine{"Furni",
                {{"FurnitureId", "901"}, {"ColorCode3", "Red#FF0000#00FF00"}},
                "Furni.csv:[0-9]+: column \"ColorCode3\": .*Unexpected array length = 3"},
        // Five digits are told as too few, and then leave no third pair to read.
        BadLine{"Furni",
                {{"FurnitureId", "902"}, {"ColorCode1", "Red#FF000"}},
                "length of 6! rgb = FF000(.|\n)*Furni.csv:[0-9]+: column \"ColorCode1\""},
        BadLine{"Furni", {{"FurnitureId", "903"}, {"PriceEscalateFactor", ""}}, "column \"PriceEscalateFactor\""},
        // A piece's bundle is named before its limits are read.
        BadLine{"Furni",
                {{"FurnitureId", "904"}, {"ResourcePath", "Rack"}, {"MaxQty", "many"}},
                "\"Rack\" names no bundle"},
        BadLine{"Props",
                {{"PropsId", "90001"}, {"PropsResourcePath1", "Rack"}},
                "Props.csv:[0-9]+: column \"PropsResourcePath1\": .*\"Rack\" names no bundle"},
        // A rush tier's time is read before its price, as the sheet has them.
        BadLine{"Rush",
                {{"RushSlotId", "98"}, {"Time", "soon"}, {"RequiredGem", "many"}},
                "Rush.csv:[0-9]+: column \"Time\": .*ParseInt failed: soon"},
        // A texture or template layer line's own id is used nowhere, and must be a number all the same.
        BadLine{"AppLibrary3dTextureLayer",
                {{"AppLibrary3dTextureLayerId", "x2"}},
                "column \"AppLibrary3dTextureLayerId\": .*ParseInt failed: x2"},
        BadLine{"AppLibrary3dTemplateLayer",
                {{"AppLibrary3dTemplateLayerId", "x1"}},
                "column \"AppLibrary3dTemplateLayerId\": .*ParseInt failed: x1"},
        BadLine{"ChicChoiceContent",
                {{"ChicChoiceContentId", "9001"}, {"ContentType", "Banana"}},
                "ChicChoiceContent.csv:[0-9]+: column \"ContentType\": .*Banana"},
        BadLine{"Stashes",
                {{"Id", "901"}, {"Price", ""}},
                "Stashes.csv:[0-9]+: column \"Price\": StylishStash: 901",
                false},
        // What a content unlocks is told before its numbers are read.
        BadLine{"DealContents",
                {{R"(ContentType("SpecialDeal"/"VIP"))", "SpecialDeal"}, {"Type", "Prop"}, {"Qty", "x"}},
                "Unlock Type == none(.|\n)*DealContents.csv:[0-9]+: column \"Qty\""},
        BadLine{"DealContents",
                {{R"(ContentType("SpecialDeal"/"VIP"))", "SpecialDeal"},
                 {"DealId/VIPLevel", "7"},
                 {"Type", "Pose"},
                 {"UnlockId", "99"}},
                "ContentDealId: 7unlock id: 99"},
        BadLine{"Quest",
                {{"QuestId", "1"}, {"QuestCode", "Extra"}, {"Task2", "Nothing"}},
                "task 2 not found: Nothing",
                false},
        BadLine{"Item",
                {{"ItemId", "99001"}, {"AssetType", "json"}, {"JsonType", "none"}},
                "JsonType can't be none or empty and JsonData can't be empty if AssetType = json"},
        BadLine{"Item", {{"ItemId", "99002"}, {"JsonType", ""}}, "Invalid JsonType = \n"},
        BadLine{"Item",
                {{"ItemId", "99003"}, {"AppLibrary3dAssetId", "0"}},
                "AppLibrary3DAssetId\\(VornAssetId\\) can't be 0 if AssetType = vorn"},
        BadLine{"Color",
                {{"ColorID", "901"}, {"DisplayName", "Dim"}, {"RGBCode", "ff800"}},
                "RGB Code format error: not 6 characters ->Dim"},
        BadLine{"Color",
                {{"ColorID", "902"}, {"DisplayName", "Bright"}, {"RGBCode", "ff80000"}},
                "RGB Code format error: not 6 characters ->Bright"},
        BadLine{"Color", {{"ColorID", "903"}, {"DisplayName", "Hashed"}, {"RGBCode", "#ff800"}}, "column \"RGBCode\""},
        BadLine{"Color",
                {{"ColorID", "904"}, {"DisplayName", "Blank"}, {"RGBCode", ""}},
                "RGB Code format error: null ->Blank"},
        BadLine{"MetaCat",
                {{"MetaCategoryId", "901"}, {"DisplayName", "Fashion"}},
                "MetaCat.csv:[0-9]+: column \"DisplayName\": .*same key"},
        BadLine{"Character",
                {{"CharacterId", "900"}, {"CharacterName", "Capital"}, {"CharacterType", "Customer"}},
                "Invalid CharacterType = Customer"},
        BadLine{"Tile",
                {{"FloorTileId", "912"}, {"DisplayName", "Plaid Floor"}, {"Color1", "Plaid"}},
                "FloorTileId: 912 - ColorTag does not exist: Plaid"},
        BadLine{"Wall", {{"WallpaperId", "900"}, {"DisplayName", "Yes Wall"}, {"IsHidden", "Y"}}, "ParseInt failed: Y"},
        BadLine{"Booster", {{"BoosterId", "905"}, {"IsVideo", ""}}, "Booster.csv:[0-9]+: column \"IsVideo\""},
        BadLine{"Product Behaviour",
                {{"ProductBehaviourId", "93"}, {"SpawnScale", "1,2"}},
                "Product Behaviour.csv:[0-9]+: column \"SpawnScale\": .*\"1,2\" is not three numbers"},
        BadLine{"Product",
                {{"ProductId", "1"}, {"ItemName", "Idle"}, {"CustomersPerMinute", "0"}},
                "never sells out",
                false}));

TEST_F(Import, AMissingSheetIsNamedAndNothingIsCommitted)
{
    File::Delete(SheetPath("Mannequin"));
    // The sheet is gone as a file, not merely empty. The build cannot go on without it, and the
    // message names the path.
    EXPECT_FALSE(Commit());
    EXPECT_THAT(Logged, HasSubstr("Qoxa Balancing - Mannequin.csv\": No such file"));
    // sqlite_master lists the tables of a database. None are left, so the creation of the tables
    // is undone together with the rows.
    EXPECT_EQ(Select("count(*) from sqlite_master"), "0");
}

// The game plays on without the lines of these sheets, so a sheet of them with its header alone builds, with nothing
// in its table. (The shipped quests unlock tiles, walls and poses, and would lose those links.)
TEST_F(Import, ASheetThatTheGameDoesWithoutMayHaveItsHeaderAlone)
{
    // A sheet and its table do not always share a name, as Outfits and character_item show, so the
    // two are listed in pairs.
    const std::pair<std::string, std::string> sheets[] = {{"Brand", "brand"},
                                                          {"Product Behaviour", "product_behaviour"},
                                                          {"MetaCat", "meta_category"},
                                                          {"Manufacturer", "manufacturer"},
                                                          {"Outfits", "character_item"},
                                                          {"ExpandBoutique", "expand_boutique"},
                                                          {"Animation", "animation"},
                                                          {"Expression", "expression"}};
    for (const auto& [sheet, table] : sheets)
        Empty(sheet);
    // The sheets are emptied together in one build, so a link from one of them to another also has
    // nothing to find.
    ASSERT_TRUE(Run()) << Logged;
    for (const auto& [sheet, table] : sheets)
        EXPECT_EQ(Select("count(*) from " + table), "0") << sheet;
}

// Their one word is the render-queue check's, which names no category when every category has its queue.
TEST_F(Import, TheShippedSheetsBuildWithoutAWord)
{
    // With the screens' sprites beside them, so that the sprites that the sheets name are checked too.
    std::filesystem::copy(SourceFolder() + "/content/ui", Folder / "ui", std::filesystem::copy_options::recursive);
    std::vector<std::string> words;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        // Plain information is left aside; warnings and errors are what counts as a word here.
        if (entry.Kind != LogKind::Info)
            words.push_back(entry.Text);
    });
    EXPECT_TRUE(Run());
    // The list has to match as a whole, so one more warning from the shipped sheets fails the
    // test. The two blanks enclose the place for the names, which is empty.
    EXPECT_THAT(words, testing::ElementsAre("Cat:  have no render queue. Please check"));
}

TEST_F(Import, ASpriteThatTheScreensDoNotHaveIsToldAtItsLine)
{
    std::filesystem::copy(SourceFolder() + "/content/ui", Folder / "ui", std::filesystem::copy_options::recursive);
    Add("Brand", {{"BrandId", "900"}, {"DisplayName", "Nowhere"}, {"SpriteName", "brand_nowhere"}});
    // This sprite is not a picture of its own but fits a pattern in sprites.xml, so it must not be
    // reported.
    Add("MetaCat", {{"MetaCategoryId", "90"}, {"DisplayName", "Elsewhere"}, {"SpriteName", "boutique_icon_5"}});
    // An unknown sprite is told but does not fail the build, in contrast to most unreadable
    // numbers.
    EXPECT_TRUE(Run()) << "the name is stored as it stands";
    EXPECT_THAT(Logged,
                testing::ContainsRegex("Brand.csv:[0-9]+: column \"SpriteName\": the sprite \"brand_nowhere\" is "
                                       "neither named in ui/sprites.xml nor a picture of ui/sprites"));
    EXPECT_THAT(Logged, testing::Not(HasSubstr("boutique_icon_5"))) << "a name that a pattern of sprites.xml takes";
}

// Every pass over a sheet is done before its headers are judged: one that none of them read stops the build at its
// column of the header line, with the column that the build missed when there is one like it.
TEST_F(Import, AHeaderThatTheBuildDoesNotReadStopsItWhereItIs)
{
    // LikeIt says whether the changed header is near enough to the right one for the build to
    // suggest it. "Wardrobe" has nothing in common with "CanDressup", so there the missing column
    // is told on a line of its own.
    struct Case {
        const char* Sheet;
        const char* Header;
        const char* Changed;
        bool LikeIt;
    };
    const Case cases[] = {
        {"Product", "SellPricePerPiece", "SelPricePerPiece", true},
        {"Product", "OrderCostInt", "OrderCostlnt", true},
        {"Level", "RewardGem", "Reward Gem", true},
        {"Quest", "StartTime", "StartTlme", true},
        {"Brand", "CanDressup", "Wardrobe", false},
    };
    for (const Case& change : cases) {
        // The file is read anew for each case because two of them change the same sheet; the
        // second has to keep the change of the first.
        const std::string text = File::ReadAllText(SheetPath(change.Sheet));
        const size_t end = text.find('\n');
        // Without this check a header that the sheet does not have would be replaced nowhere, and
        // the case would test nothing.
        ASSERT_NE(text.substr(0, end).find(change.Header), std::string::npos) << change.Sheet;
        // The replacement is made in the header line alone, so the same word in a cell further
        // down stays as it is.
        File::WriteAllText(SheetPath(change.Sheet),
                           Strings::Replace(text.substr(0, end), change.Header, change.Changed) + text.substr(end));
    }
    // One build has to report all five headers. It could not if it stopped at the first unknown
    // one, or before the later sheets had been read.
    EXPECT_FALSE(Run());
    for (const Case& change : cases) {
        const std::string header = File::ReadAllText(SheetPath(change.Sheet)).substr(0, 4000);
        const std::vector<std::string> headers = Strings::Split(header.substr(0, header.find('\n')), ',');
        // Columns are counted from 1 in the messages, so one is added to the distance from the
        // beginning.
        const auto column = std::ranges::find(headers, change.Changed) - headers.begin() + 1;
        const std::string place =
            fmt::format("{}.csv:1: column \"{}\": column {} of the header line is no column that the "
                        "build reads",
                        change.Sheet, change.Changed, column);
        if (change.LikeIt)
            EXPECT_THAT(Logged, HasSubstr(place + fmt::format(": it may be a misspelling of \"{}\"", change.Header)));
        else {
            // The line break directly behind the sentence proves that no suggestion was added to
            // it.
            EXPECT_THAT(Logged, HasSubstr(place + "\n"));
            EXPECT_THAT(Logged, HasSubstr(fmt::format("{}.csv:1: column \"{}\": the sheet lacks this column, which "
                                                      "the build reads",
                                                      change.Sheet, change.Header)));
        }
    }
}

// The later line is left out and the build fails: a product's price or time must not hang on which line came last.
TEST_F(Import, AProductIdOnTwoLinesIsToldWithBoth)
{
    Add("Product", {{"ProductId", "7001"}, {"ItemName", "First"}});
    Add("Product", {{"ProductId", "7001"}, {"ItemName", "Second"}});
    ASSERT_TRUE(Commit());
    std::smatch lines;
    // The match holds positions inside Logged, so that text has to stay unchanged until the
    // captured numbers have been read.
    std::regex_search(Logged, lines,
                      std::regex("Product.csv:([0-9]+): [^\n]*repeats the ProductId 7001 of line ([0-9]+)"));
    // The whole match and two captured numbers make three. After a failed search the result is
    // empty, and reading the numbers would make no sense.
    ASSERT_EQ(lines.size(), 3u) << Logged;
    // The first number is the line that repeats, the second the line it repeats. The two were
    // added one after the other, so they differ by 1.
    EXPECT_EQ(std::stoi(lines[1]), std::stoi(lines[2]) + 1);
    // The product of the earlier line stays. The import is committed, and the fault shows in the
    // problem count.
    EXPECT_EQ(Select("name from product where product_id = 7001"), "First");
    EXPECT_GT(Build.ProblemCount(), 0);
}

TEST_F(Import, EmptyCellsAreReadAsTheSheetLeavesThemAndOnlyAnIdMustBeThere)
{
    // A number left out is 0: a line of neither garment nor prop is no mistake.
    Add("Product", {{"ProductId", "7002"},
                    {"ItemName", "Unfinished"},
                    {"OrderXp", ""},
                    {"ItemId", ""},
                    {"PropsId", ""},
                    {"OrderTime", ""},
                    {"SellPricePerPiece", ""},
                    {"UnlockLevel", ""}});
    // An empty id would be stored as 0, the sheets' word for none, and every link meaning none would find its line.
    Add("Product", {{"ProductId", ""}, {"ItemName", "Nameless"}});
    // The line without an id is refused, but it does not undo the import, so the unfinished
    // product can be looked up afterwards.
    ASSERT_TRUE(Commit());
    EXPECT_EQ(Select("item_id, props_id, order_time, order_xp_gain, sell_price_per_piece, unlock_level from product "
                     "where product_id = 7002"),
              "0|0|0|0|0|0");
    EXPECT_THAT(Logged, testing::ContainsRegex("Product.csv:[0-9]+: column \"ProductId\": the cell is empty"));
    // One problem is counted, the missing id. The six empty numbers of the other line do not add
    // to it.
    EXPECT_EQ(Build.ProblemCount(), 1) << Logged;
    EXPECT_EQ(Select("count(*) from product where product_id = 0 or name = 'Nameless'"), "0");
}

TEST_F(Import, AWallpaperWithAnUnknownTagKeepsTheTagsBeforeItAndNamesWhatItLacks)
{
    File::WriteAllText(
        SheetPath("Wall"),
        "Import,WallpaperId,WallpaperName,DisplayName,ResourcePath,Color1,Color2,Feature1,Feature2,Feature3\n"
        "Y,1,BlushStripe,Blush,Project/AssetBundles/Wallpaper/BlushStripe,Pink,,Stripes,,\n"
        "Y,900,Plaid,Plaid,Project/AssetBundles/Wallpaper/Plaid,Pink,Plaid,Stripes,,\n"
        "Y,901,Shiny,Shiny,Project/AssetBundles/Wallpaper/Shiny,Pink,,Stripes,,Shiny\n");
    // The sheet above was written anew with few columns. Wallpaper 900 has an unknown second
    // colour, and 901 an unknown third feature, so the two stop at different places of the same
    // reading.
    ASSERT_TRUE(Commit());
    const std::string pink = Select("color_tag_id from color_tag where display_name = 'Pink'");
    const std::string stripes = Select("feature_tag_id from feature_tag where display_name = 'Stripes'");
    // Colours are linked before features. At 900 the reading stops at the second colour, so pink
    // stays and the known feature Stripes is not reached. At 901 the colours are done and the
    // first feature is linked before the third one fails.
    EXPECT_EQ(
        Select("wallpaper_id, color_tag_id_1, color_tag_id_2, feature_tag_id_1 from wallpaper where wallpaper_id > 1 "
               "order by 1"),
        fmt::format("900|{0}|0|0;901|{0}|0|{1}", pink, stripes));
    EXPECT_THAT(Logged, HasSubstr("color tag didn't have : Plaid"));
    EXPECT_THAT(Logged, HasSubstr("Wallpaper 900 have Expection"));
    EXPECT_THAT(Logged, HasSubstr("missing : Shiny"));
    EXPECT_THAT(Logged, HasSubstr("Wallpaper 901 have Expection"));
}

// Columns that a sheet may keep though the game has no use for them: the build passes them by, and checks the
// one that must be a number.
TEST_F(Import, ColumnsKeptForTheSheetsEditorsPassUnread)
{
    const auto addColumn = [&](const std::string& sheet, const std::string& header, const std::string& value) {
        // The sheet is read with the same reader as in the build and written back whole with one
        // more column, so that quoted cells survive the change.
        CsvReader rows(File::ReadAllText(SheetPath(sheet)));
        auto headers = rows.Headers();
        headers.push_back(header);
        std::string text = ToCsvLine(headers) + "\n";
        while (rows.Next()) {
            auto cells = Mapped(rows.Cells(), [](const OptionalText& cell) { return cell.OrEmpty(); });
            // A line may have fewer cells than the header. It is filled up to the old width first,
            // or the new value would land under an earlier header.
            cells.resize(rows.Headers().size());
            cells.push_back(value);
            text += ToCsvLine(cells) + "\n";
        }
        File::WriteAllText(SheetPath(sheet), text);
    };
    for (const char* header : {"FurnitureType", "CategoryId", "Template", "AssetTags", "IsNUXEarlyItem"})
        addColumn("Product", header, "anything");
    addColumn("ExpandBoutique", "BoutiqueName", "Main Street");
    for (const char* header : {"FloorTileBundlePath", "StreamingBundleFileName", "ShopStreamingBundleFileName"})
        addColumn("Boutique", header, "anything");
    addColumn("Look", "CategoryId", "3");
    addColumn("VIP", "TotalPoints", "n/a");
    addColumn("OutfitSlot", "CharacterId", "1");
    // An empty cell is accepted in this column although it has to be a number when filled, which
    // the end of the test checks with "walk".
    addColumn("Item", "AppLibraryAnimationId", "");
    // Columns that the designers' sheets have and that the build makes itself or leaves to their own tools.
    for (const char* header : {"Theme", "PreviewProductId", "ItemCount"})
        addColumn("ChicChoice", header, "7");
    addColumn("RewardDealSet", "RewardGem", "50");
    for (const char* header : {"RewardGreatType", "StartTimestamp", "EndTimestamp", "AlreadyVoted", "RewardExtra",
                               "TableName", "BasePercent", "LastUpdate", "RewardKey", "RewardCoins", "MoodboardBgId",
                               "FashionBgId", "Brand", "Feature1", "Feature5", "Color1", "Color3"})
        addColumn("Challenges", header, "x");
    addColumn("AwardTags", "ItemId", "801");
    addColumn("Props", "MetaCategory", "Makeup");
    addColumn("Props", "Brand", "Glow");
    addColumn("Feature", "Icon", "icon_sleeves");
    // A second model that no line fills.
    addColumn("Props", "PropsType2", "");
    addColumn("Props", "PropsResourcePath2", "");
    addColumn("DialogBG", "Path", "Dialog/BG/1");
    // One build covers the columns added above, so a header that the build did not know would fail
    // it here and be named in the log.
    ASSERT_TRUE(Run()) << Logged;

    Add("Item", {{"ItemId", "99001"}, {"AppLibraryAnimationId", "walk"}});
    // The first build has shown that the sheets pass with the new columns. This failure therefore
    // comes from the one line added since.
    EXPECT_FALSE(Run());
    EXPECT_THAT(Logged, testing::ContainsRegex("Item.csv:[0-9]+: column \"AppLibraryAnimationId\": "
                                               "FormatError: ParseInt failed: walk"));
}

// The tag columns of a colour variant are the sheet's though no line gives the variant a colour.
TEST_F(Import, AColourVariantThatNoLineUsesKeepsItsTagColumns)
{
    CsvReader rows(File::ReadAllText(SheetPath("Furni")));
    // The column is looked up by its header and kept as an index, as the cells of a line come
    // without names.
    const auto code = std::ranges::find(rows.Headers(), "ColorCode4") - rows.Headers().begin();
    std::string text = ToCsvLine(rows.Headers()) + "\n";
    while (rows.Next()) {
        auto cells = Mapped(rows.Cells(), [](const OptionalText& cell) { return cell.OrEmpty(); });
        cells.resize(rows.Headers().size());
        // No line has a fourth colour any more, so the tag columns that belong to it are not read
        // by any line. The build has to know them as its own all the same, or it would stop at
        // their headers.
        cells.at(code) = "";
        text += ToCsvLine(cells) + "\n";
    }
    File::WriteAllText(SheetPath("Furni"), text);
    ASSERT_TRUE(Run()) << Logged;
}

// A column that only some lines read is still one of the sheet's: a dialog of plain steps reads no choice's cells.
TEST_F(Import, ASheetWhoseLinesPassAColumnByStillHasIt)
{
    CsvReader rows(File::ReadAllText(SheetPath("Dialog")));
    std::string text = ToCsvLine(rows.Headers()) + "\n";
    int choices = 0;
    while (rows.Next()) {
        auto cells = Mapped(rows.Cells(), [](const OptionalText& cell) { return cell.OrEmpty(); });
        cells.resize(rows.Headers().size());
        // A reference into the line, so the assignment below changes the cell itself. It is taken
        // after the resize, which may move the cells to another place.
        auto& speaker = cells.at(std::ranges::find(rows.Headers(), "Speaker2") - rows.Headers().begin());
        choices += speaker.empty() || speaker == "0" ? 0 : 1;
        // "0" stands for no speaker, and without a second speaker a line is a plain step. The
        // count before it notes how many lines had one.
        speaker = "0";
        text += ToCsvLine(cells) + "\n";
    }
    // If no line had a second speaker, the sheet would be what it was before and the test would
    // show nothing.
    ASSERT_GT(choices, 0);
    File::WriteAllText(SheetPath("Dialog"), text);
    ASSERT_TRUE(Run()) << Logged;
    EXPECT_EQ(Select("distinct slide_type_string from slide"), "normal");
}

TEST_F(Import, DerivedColumnsFollowTheirSheets)
{
    // A negative id shows how the number is written into the bundle's name: -3 becomes -03, with
    // the sign in front of two digits.
    Add("Boutique", {{"BoutiqueId", "-3"}, {"BoutiqueName", "Minus Three"}, {"BoutiqueNameShort", "Minus"}});
    ASSERT_TRUE(Run()) << Logged;
    // The table numbers the boutiques; the sheet's id names the shop's bundle with at least two digits, a sign
    // before them.
    EXPECT_EQ(Select("boutique_id, shop_streaming_bundle_filename, floor_tile_prefab = streaming_bundle_filename "
                     "from boutique order by boutique_id limit 2"),
              "1|Project/AssetBundles/Shop01/Shop01|1;2|Project/AssetBundles/Shop02/Shop02|1");
    EXPECT_EQ(Select("shop_streaming_bundle_filename from boutique where boutique_name = 'Minus Three'"),
              "Project/AssetBundles/Shop-03/Shop-03");
    // Each furniture type opens at the lowest level of its pieces; a type without pieces keeps what it had.
    const std::string typesWithPieces =
        "from furniture_type t join (select furniture_type_id, min(unlock_level) lowest from furniture group by "
        "furniture_type_id) f using (furniture_type_id)";
    // There has to be a type with pieces first. A count of 0 mismatches would also come from a
    // join without rows.
    EXPECT_NE(Select("count(*) " + typesWithPieces), "0");
    EXPECT_EQ(Select("count(*) " + typesWithPieces + " where t.min_unlock_level != f.lowest"), "0");
    // A bundle that no deal sells counts the things among its contents; one that a deal sells, the deal's.
    const std::string things = "lower(content_type) in ('product', 'furniture', 'wallpaper', 'floortile', 'look', "
                               "'pose', 'expression', 'prop')";
    EXPECT_NE(Select("count(*) from chic_choice where item_count > 0"), "0");
    // The expected count is worked out again from the stored contents, for bundles without a deal
    // from the bundle's own and for the others from the deal's. The query counts the bundles that
    // differ.
    EXPECT_EQ(Select("count(*) from chic_choice c where item_count != case when deal_id < 1 then (select count(*) "
                     "from chic_choice_content k where k.chic_choice_id = c.chic_choice_id and " +
                     things +
                     ") else (select count(*) from special_deal_content d where d.special_deal_id = c.deal_id) end"),
              "0");
}

// The blanks before an unquoted cell are dropped, those after it are kept: " Y" marks a line as y does, "Y " does
// not, and a name keeps its trailing blanks.
TEST_F(Import, AMarkAndANameLoseTheirLeadingBlanksOnly)
{
    // The lines below are put together by position and not by header, so the order of the columns
    // is made sure of first.
    ASSERT_EQ(CsvReader(File::ReadAllText(SheetPath("Customers"))).Headers(),
              (std::vector<std::string>{"Import", "CustomerNameId", "CustomerName"}));
    // The text starts with a line break, so the first new line cannot run on from a last line that
    // ends without one.
    std::string lines = "\n";
    int id = 9000;
    for (const char* mark : {"y", " Y", "Y ", "N", ""}) {
        ++id;
        // The name is written with one blank before and one behind it. The second has to be in the
        // stored name.
        lines += fmt::format("{},{}, Guest {} \n", mark, id, id);
    }
    File::AppendAllText(SheetPath("Customers"), lines);
    ASSERT_TRUE(Commit()) << Logged;
    // Of the five marks y and " Y" are taken. "Y " keeps its blank and is no mark, so 9003 is
    // missing along with N and the empty one.
    EXPECT_EQ(Select("group_concat(customer_name_id || '=' || name, ';') from customer_name where customer_name_id > "
                     "9000"),
              "9001=Guest 9001 ;9002=Guest 9002 ");
}

// The furniture kinds are read strictly, the expansion levels leniently: a cell that is no number is 0 and a warning
// that names the level, and the line is stored all the same.
TEST_F(Import, FurnitureKindsFlagTheirStockAndExpansionLevelsForgiveTheirNumbers)
{
    const std::pair<const char*, const char*> stockable[] = {
        {"y", "1"}, {"Y", "1"}, {"Yes", "0"}, {"1", "0"}, {"", "0"}};
    int id = 900;
    for (const auto& [cell, expected] : stockable) {
        // Each kind gets a name of its own, because furniture finds its kind by the display name
        // and a second kind of the same name stops the build.
        const std::string name = fmt::format("kind_{}", ++id);
        Add("FurniType", {{"Id", std::to_string(id)}, {"Name", name}, {"DisplayName", name}, {"IsStockable", cell}});
    }
    // A meta category must be written as the meta categories name it; any other spelling is none, and no mistake.
    Add("FurniType", {{"Id", "910"}, {"Name", "kind_910"}, {"DisplayName", "Kind 910"}, {"MetaCategory", "furniture"}});
    Add("FurniType", {{"Id", "911"}, {"Name", "kind_911"}, {"DisplayName", "Kind 911"}, {"MetaCategory", "Display"}});
    const auto level = [&](const std::string& levelId, Cells cells) {
        cells.merge(Cells{{"ExpandBoutiqueId", levelId}, {"BoutiqueLevel", levelId}});
        Add("ExpandBoutique", cells);
    };
    // Commas are taken out wherever they stand, so " 1,5 " is 15 and not one and a half. Blanks
    // around the number and a plus sign are accepted too.
    level("901", {{"CoinCost", "12,000"}, {"GemCost", " 1,5 "}, {"SizeX", " +14 "}});
    // Three ways not to be a whole number: a word, an empty cell and a fraction. All three become
    // 0, and each gets a warning of its own.
    level("902", {{"CoinCost", "lots"}, {"SizeX", ""}, {"WallsAtThisLevel", "7.5"}});
    // The level's warning names the boutique, as the sheets' readers know it; an id that is no number is 0.
    level("903", {{"BoutiqueLevel", "top"}});
    // The id x9 becomes 0 and the line is stored under it, which is why the last query looks for
    // the ids 0 and 903 and finds the levels 94 and 0.
    level("x9", {{"BoutiqueLevel", "94"}});
    // A maker's numbers are read strictly, a sign as any whole number has it.
    Add("Manufacturer", {{"ManufacturerId", "90"}, {"DisplayName", "Nowhere Works"}, {"UnlockLevel", "-1"}});
    ASSERT_TRUE(Commit()) << Logged;

    std::vector<std::string> flags;
    for (const auto& [cell, expected] : stockable)
        flags.push_back(expected);
    EXPECT_EQ(Select("group_concat(is_stockable, ';') from (select is_stockable from furniture_type where "
                     "furniture_type_id between 901 and 905 order by furniture_type_id)"),
              Strings::Join(";", flags));
    // "furniture" gives 0 and "Display" gives 5: the meta category's name has to match letter by
    // letter.
    EXPECT_EQ(Select("meta_category_id, min_unlock_level from furniture_type where furniture_type_id >= 910 order by "
                     "furniture_type_id"),
              "0|0;5|0");
    EXPECT_THAT(Logged, testing::Not(HasSubstr("Kind 910")));
    EXPECT_EQ(Select("expand_boutique_id, coin_cost, gem_cost, size_x, walls_at_this_level from expand_boutique "
                     "where expand_boutique_id in (901, 902) order by expand_boutique_id"),
              "901|12000|15|14|14;902|0|0|0|0");
    for (const char* warning :
         {"Failed to parse CoinCost of Expand Boutique: 902", "Failed to parse SizeX of Expand Boutique: 902",
          "Failed to parse WallsAtThisLevel of Expand Boutique: 902"})
        EXPECT_THAT(Logged, HasSubstr(warning));
    EXPECT_THAT(Logged, testing::Not(HasSubstr("Expand Boutique: 901")));
    EXPECT_THAT(Logged, HasSubstr("Failed to parse BoutiqueId of Expand Boutique: 903, level top"));
    EXPECT_THAT(Logged, HasSubstr("Failed to parse ID of Expand Boutique\n"));
    EXPECT_EQ(Select("boutique_level from expand_boutique where expand_boutique_id in (0, 903) order by "
                     "expand_boutique_id"),
              "94;0");
    EXPECT_EQ(Select("unlock_level from manufacturer where manufacturer_id = 90"), "-1");
}

TEST_F(Import, PriceLaddersKeepTheSheetsOrderInSecondsAndCountriesTheirCase)
{
    // The game charges by the first quick-sell row whose time is greater, in the table's order: the sheet's.
    Empty("QuickSell");
    // The ids 7, 3 and 9 are out of order on purpose of the check: sorting by them would put the
    // 60 minutes first. The gem price repeats the id, so it shows in the table which line a row
    // comes from.
    for (const auto& [id, minutes] : {std::pair{"7", "30"}, {"3", "60"}, {"9", "120"}})
        Add("QuickSell", {{"QuickSellId", id}, {"EstimateSoldOutTime", minutes}, {"RequiredGem", id}});
    Add("Rush", {{"RushSlotId", "99"}, {"Time", "5"}, {"RequiredGem", "4"}});
    // A line without a country code is left out, and one without a level is stored with 0. The
    // code stays in small letters.
    Add("CountryBundleLevel", {{"CountryCode", ""}, {"BundleLevelAhead", "4"}});
    Add("CountryBundleLevel", {{"CountryCode", "th"}, {"BundleLevelAhead", ""}});
    ASSERT_TRUE(Run()) << Logged;

    // 30, 60 and 120 minutes are stored as 1800, 3600 and 7200 seconds and numbered 1 to 3 in the
    // order of the sheet.
    EXPECT_EQ(Select("quick_sell_id, estimate_seconds_left, required_gem from quick_sell order by quick_sell_id"),
              "1|1800|7;2|3600|3;3|7200|9");
    // The rush time is turned into seconds as well: 5 * 60 = 300.
    EXPECT_EQ(Select("seconds_left, required_gem from rush_slot where rush_slot_id = 99"), "300|4");
    EXPECT_EQ(Select("country_code, bundle_level_ahead from country_bundle_level"), "th|0");
}

TEST(BuildProfiles, TimeATagFromItsLatestStartAndSayNothingOfOneNeverStarted)
{
    std::vector<std::string> lines;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) { lines.push_back(entry.Text); });
    Korrin::CSVImporters::GameDataBuild build("sheets");
    // A tag that was not started has no time to measure from. Both calls pass over it without a
    // message and without a fault.
    build.LogProfile("Never", "here");
    build.EndProfile("Never");
    EXPECT_THAT(lines, testing::IsEmpty());

    build.StartProfile("Build");
    // Starting a tag again replaces its start and does not open a second measurement, so one
    // EndProfile is enough.
    build.StartProfile("Build");
    build.LogProfile("Build", "halfway");
    build.EndProfile("Build");
    // Ending a tag writes its time but does not forget the start, so a later checkpoint still has
    // something to count from.
    build.LogProfile("Build", "after the end");
    EXPECT_THAT(lines, testing::ElementsAre(
                           testing::MatchesRegex("Build Time: [0-9]+(\\.[0-9]+)?ms at checkPoint: halfway"),
                           testing::MatchesRegex("Build Time: [0-9]+(\\.[0-9]+)?ms"),
                           testing::MatchesRegex("Build Time: [0-9]+(\\.[0-9]+)?ms at checkPoint: after the end")));
}

TEST(QuestImporter, FindsACharacterByItsNameOrDisplayNameAndTheFirstKeepsEither)
{
    using namespace Korrin::CSVImporters;
    ImportedData data;
    const auto character = [&](int id, const std::string& name, const std::string& displayName) {
        const auto row = New<DB::Character>();
        row->CharacterId = id;
        row->Name = name;
        row->DisplayName = displayName;
        data.Characters.Add(id, row);
    };
    // "Mia Rose" is the display name of 12 and the name of 13. Character 12 is added first and
    // keeps it, so 13 can be reached by its display name "Mia" but not by its name.
    character(12, "mia", "Mia Rose");
    character(13, "Mia Rose", "Mia");
    BuildLog log;
    // The importer is used here for its look-up alone. Import is not called, so the sheet named in
    // the path is not read in this test.
    const QuestImporter quests("Quests++ Qoxa - Quest.csv", data, log);

    std::vector<std::string> lines;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) { lines.push_back(entry.Text); });
    // "mia" and "Mia" lead to different characters, so the look-up keeps capital and small letters
    // apart.
    EXPECT_EQ(quests.GetCharacterId("mia"), 12);
    EXPECT_EQ(quests.GetCharacterId("Mia"), 13);
    EXPECT_EQ(quests.GetCharacterId("Mia Rose"), 12);
    EXPECT_THAT(lines, testing::IsEmpty());
    EXPECT_EQ(quests.GetCharacterId("Nobody"), 0);
    // An empty name is answered like an unknown one, with 0 and a message that ends behind the
    // colon.
    EXPECT_EQ(quests.GetCharacterId(""), 0);
    EXPECT_THAT(lines, testing::ElementsAre(testing::HasSubstr("Character Not Found: Nobody"),
                                            testing::EndsWith("Character Not Found: ")));
}

TEST_F(Import, AVipLineReadsGroupedPercentagesAndEmptyNumbersAsNone)
{
    // A thousands comma is accepted in this percentage, and 1,000 is stored as 1000. The two empty
    // numbers become 0 without counting as problems.
    Add("VIP", {{"VIP_Level", "20"},
                {"Id", "20"},
                {"DisplayName", "Grouped"},
                {"FasterOrderTime", "12.5"},
                {"IAP_CurrencyBought", "1,000"},
                {"RequirePoints", ""},
                {"BundleLevel", ""},
                {"Unlocked", "y"}});
    // The line's key is its level: its "Id" may be left out, or be another line's.
    Add("VIP", {{"VIP_Level", "21"}, {"Id", ""}, {"FasterOrderTime", "0"}, {"Unlocked", "N"}});
    Add("VIP", {{"VIP_Level", "22"}, {"Id", "20"}, {"FasterOrderTime", "0"}, {"Unlocked", "N"}});
    ASSERT_TRUE(Commit()) << Logged;
    EXPECT_EQ(Build.ProblemCount(), 0) << Logged;
    EXPECT_EQ(Select("faster_order_time = 12.5, iap_currency_bought = 1000, require_points, bundle_level, unlocked "
                     "from vip_level_config where vip_level = 20"),
              "1|1|0|0|1");
    // The empty id is stored as 0, and the id 20 stands at two levels. Neither is refused, because
    // the level is what tells the lines apart.
    EXPECT_EQ(Select("vip_level, vip_level_config_id, unlocked from vip_level_config where vip_level > 20 "
                     "order by vip_level"),
              "21|0|0;22|20|0");
}

// Each of these stops the build, named by the first of its cells in the order that the sheet is checked in.
TEST_F(Import, AVipLineNamesItsFirstFaultInTheSheetsOrder)
{
    struct Build : SheetsTest {
        void TestBody() override {}
        using SheetsTest::Add, SheetsTest::Cells, SheetsTest::Logged, SheetsTest::Run;
    };
    const std::vector<std::pair<Build::Cells, std::string>> cases{
        {{{"Id", "x"}, {"FasterAssistRequests", ""}}, "column \"Id\": FormatError: ParseInt failed: x"},
        {{{"FasterOrderTime", ""}, {"UserExtraMaxKeys", "1,000"}}, "column \"FasterOrderTime\": "},
        {{{"UserExtraMaxKeys", "1,000"}}, "column \"UserExtraMaxKeys\": FormatError: \"1,000\" is not a number"},
        {{{"Unlocked", ""}}, "column \"Unlocked\": "},
    };
    for (const auto& [cells, fault] : cases) {
        // A faulty VIP line stops the build, so each case needs sheets and a log that the case
        // before has not touched.
        Build sheets;
        Build::Cells line = cells;
        line.try_emplace("VIP_Level", "20");
        line.try_emplace("Id", "20");
        sheets.Add("VIP", line);
        EXPECT_FALSE(sheets.Run());
        EXPECT_THAT(sheets.Logged, testing::HasSubstr(fault));
        // In the first case this cell is empty as well. It comes after the id in the order of
        // checking and must not be mentioned, since the build has stopped by then.
        EXPECT_THAT(sheets.Logged, testing::Not(testing::HasSubstr("FasterAssistRequests")));
    }
}

// The table numbers achievements itself, so their sheet's numbers never fail the build: one that does not read is 0,
// told with the achievement's name, and a line is taken for "Y" in either case.
TEST_F(Import, AchievementsAreNumberedInTheirOrderAndTheirNumbersForgiven)
{
    Empty("Achievements");
    // The id 7 is used by two lines and missing from a third. The rows still get the numbers 1, 2
    // and 3, and the empty list order here is told and stored as 0.
    Add("Achievements", {{"Id", "7"}, {"Name", "First"}, {"ListOrder", ""}, {"VariableN", "5"}});
    Add("Achievements", {{"Import", "y"}, {"Id", ""}, {"Name", "Second"}, {"ListOrder", "2"}, {"VariableN", "x"}});
    Add("Achievements", {{"Id", "7"}, {"Name", "Third"}, {"ListOrder", "3"}, {"VariableN", "1"}});
    ASSERT_TRUE(Commit());
    // The three messages below are no problems in the build's count, unlike a repeated product id.
    EXPECT_EQ(Build.ProblemCount(), 0) << Logged;
    EXPECT_EQ(Select("achievement_id, achievement_name, list_order, variable_n from achievement "
                     "order by achievement_id"),
              "1|First|0|5;2|Second|2|0;3|Third|3|1");
    for (const char* warning :
         {"Failed to parse listOrder of AchievementFirst", "Failed to parse ID of AchievementSecond",
          "Failed to parse variableN of AchievementSecond"})
        EXPECT_THAT(Logged, testing::HasSubstr(warning));
    EXPECT_THAT(Logged, testing::Not(testing::HasSubstr("of AchievementThird")));
}

// The table numbers the reward kinds itself: their sheet's ids are stored nowhere, and one or a weight that does not
// read is told with the kind's name, the line being stored.
TEST_F(Import, MysteryRewardKindsAreNumberedInTheirOrderWhateverTheirIds)
{
    Empty("MysteryBoxRewardType");
    // The id 10 comes twice in this sheet. It is not stored, so the repetition is not reported
    // either, which the last check makes sure of.
    Add("MysteryBoxRewardType", {{"Id", "10"}, {"Name", "lowcash"}, {"Weight", "30"}});
    Add("MysteryBoxRewardType", {{"Id", ""}, {"Name", "ticket"}, {"Weight", ""}});
    // A thousands comma is not accepted in a weight: "1,000" is told and becomes 0. The name does
    // not have to be a known kind.
    Add("MysteryBoxRewardType", {{"Id", "10"}, {"Name", "Sparkles"}, {"Weight", "1,000"}});
    ASSERT_TRUE(Commit()) << Logged;
    EXPECT_EQ(Select("mystery_box_reward_type_id, name, weight from mystery_box_reward_type order by 1"),
              "1|lowcash|30;2|ticket|0;3|Sparkles|0");
    for (const char* told : {"Failed to parse ID of MysteryBoxRewardTypeticket\n",
                             "Failed to parse weight of MysteryBoxRewardTypeticket\n",
                             "Failed to parse weight of MysteryBoxRewardTypeSparkles\n"})
        EXPECT_THAT(Logged, HasSubstr(told));
    EXPECT_THAT(Logged, testing::Not(HasSubstr("repeats")));
}

// Both sheets fill one table, numbered in the order of the lines taken, and the build's version row comes last; a
// line is taken for "Y" in either case only, and its cells are stored as they stand: a key repeated, in one sheet or
// in both, is stored again, and the game reads the first.
TEST_F(Import, TheTwoConfigurationSheetsFillOneTableInTheirOrder)
{
    Empty("GeneralConfig");
    Empty("MysteryBoxConfig");
    Add("GeneralConfig", {{"Key", "ShowSocialButtonLevel"}, {"Value", "6"}});
    // A small y marks the line as taken, while "Yes" and "N" below do not. The two skipped lines
    // leave no gap in the numbers of the rows.
    Add("GeneralConfig", {{"Import", "y"}, {"Key", "FirstQuestId"}, {"Value", "1"}});
    Add("GeneralConfig", {{"Import", "Yes"}, {"Key", "Skipped"}, {"Value", "0"}});
    Add("GeneralConfig", {{"Import", "N"}, {"Key", "Skipped"}, {"Value", "0"}});
    // The key keeps its small letters and its blank at the end, so it is another text than
    // FirstQuestId. The empty value is stored too, and the query shows null and empty text alike.
    Add("GeneralConfig", {{"Key", "firstquestid "}, {"Value", ""}});
    Add("GeneralConfig", {{"Key", "ShowSocialButtonLevel"}, {"Value", "9"}});
    Add("GeneralConfig", {{"Key", ""}, {"Value", "3"}});
    Add("MysteryBoxConfig", {{"Key", "FirstQuestId"}, {"Value", "2"}});
    Add("MysteryBoxConfig", {{"Key", "MysteryBoxUnlockLevel"}, {"Value", "5"}});
    Commit();
    EXPECT_EQ(Build.ProblemCount(), 0);
    // Five lines of the first sheet and two of the second make the rows 1 to 7, and the version
    // takes row 8. Its value depends on the clock, so it is read from the table and not written
    // out here.
    EXPECT_EQ(Select("general_config_id, key, coalesce(value, '') from general_config order by general_config_id"),
              "1|ShowSocialButtonLevel|6;2|FirstQuestId|1;3|firstquestid |;4|ShowSocialButtonLevel|9;5||3;"
              "6|FirstQuestId|2;7|MysteryBoxUnlockLevel|5;8|app_db_version|" +
                  Select("value from general_config where key = 'app_db_version'"));
}

// A second import of the season's rules fills the same record again rather than finding every name twice; the tasks'
// plain import reads ongoing ones, and a second one adds every task again.
TEST_F(Import, TheSeasonSheetsImportAgainIntoTheSameContainers)
{
    using namespace Korrin::CSVImporters;
    ImportedData data;
    BuildLog log;
    SeasonPassConfigImporter rules(SheetPath("Rules"), data, log);
    // The record returned here is kept by the importer, and the second import has to fill this
    // very object. Code that already holds it then sees the new values.
    const auto first = rules.ImportWithReturn();
    const int perDay = first->dailyTaskPerDay;
    EXPECT_NO_THROW(rules.Import());
    EXPECT_EQ(rules.config, first);
    // The record is the same object as before, so the number was copied out before the second
    // import to have something to compare with.
    EXPECT_EQ(rules.config->dailyTaskPerDay, perDay);

    SeasonPassTaskImporter tasks(SheetPath("Daily Tasks"), data, log);
    const int count = tasks.Import();
    ASSERT_GT(count, 0);
    // The plain import does not mark a task as daily, whatever sheet it reads: the caller says so
    // with the argument used below.
    EXPECT_TRUE(std::ranges::none_of(tasks.dataList, [](const auto& task) { return task->isDailyTask; }));
    // The list is not emptied between imports, so it holds the first count of ongoing tasks and
    // behind them as many daily ones, which is why the last entry is daily.
    EXPECT_EQ(std::ssize(tasks.ImportWithReturn(true)), 2 * count);
    EXPECT_TRUE(tasks.dataList.back()->isDailyTask);
}
