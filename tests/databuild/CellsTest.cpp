/*
 * Puts single spreadsheet cells through the conversions of Record and checks the value or the
 * refusal that comes back. Each check builds a Line, a CSV text of one header and one row, and
 * calls a conversion through its pointer operators. A refusal is compared by its message, while a
 * conversion that warns instead is watched through the log. A cell that contains a comma has to
 * bring its own CSV quotes, since Line adds none.
 */
#include "databuild/Record.h"
#include "runtime/Error.h"
#include "runtime/Log.h"

#include <gmock/gmock.h>

namespace {

using Korrin::CSVImporters::BuildLog;
using Korrin::CSVImporters::Record;

/// One marked line under the header "Import,Cell", the cell written as it stands in the file.
class Line {
public:
    // Next() steps from the header to the row, and the record, built before this body runs, then
    // reads that row through the reader.
    explicit Line(const std::string& cell) : _reader("Import,Cell\nY," + cell + "\n") { _reader.Next(); }

    const Record& operator*() const { return _record; }
    const Record* operator->() const { return &_record; }

    /// What the conversion threw, or "" when it did not.
    static std::string Refusal(const std::function<void()>& convert)
    {
        // Only Error is turned into text; an exception of another type leaves the helper and fails
        // the test.
        try {
            convert();
        } catch (const Error& error) {
            return error.Message();
        }
        return "";
    }

private:
    // Members are built in the order of declaration, so the reader and the log must stand above
    // the record that is made from them.
    CsvReader _reader;
    BuildLog _log;
    Record _record{_reader, _log};
};

}

TEST(Cells, WholeNumbersAllowBlanksSignsAndThousands)
{
    const std::pair<std::string, int> read[] = {
        {"", 0}, {"   ", 0}, {"\" 1,234 \"", 1234}, {"-7", -7}, {"+5", 5}, {"2147483647", 2147483647}, {"\"\"", 0}};
    for (const auto& [cell, number] : read)
        EXPECT_EQ(Line(cell)->Int("Cell"), number) << cell;
    EXPECT_EQ(Line("12")->Int("Absent"), 0);
    // 2147483648 is one more than the largest 32-bit int, so it is refused and does not wrap
    // round.
    for (const std::string cell : {"12.5", "1e3", "2147483648", "yes"})
        EXPECT_EQ(Line::Refusal([&] { Line(cell)->Int("Cell"); }), "ParseInt failed: " + cell);
}

TEST(Cells, AWholeNumberReadAsAWarningGivesNoughtAndSaysWhy)
{
    std::vector<LogEntry> entries;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) { entries.push_back(entry); });
    EXPECT_EQ(Line("yes")->IntOrWarn("Cell"), 0);
    EXPECT_EQ(Line("12")->IntOrWarn("Cell"), 12);
    // The good cell "12" must add no entry. ASSERT ends the test here if the list is empty, before
    // front() is called on it.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.front().Kind, LogKind::Warning);
    EXPECT_THAT(entries.front().Text, testing::HasSubstr("ParseInt failed: yes"));
}

TEST(Cells, ACommaThatGroupsNoThousandsIsRefusedAndNotDropped)
{
    const auto refusal = [](const std::string& number) {
        return "\"" + number +
               "\" is not a number: a comma may only group thousands, as in 1,250, and a decimal point is written "
               "\".\"";
    };
    for (const std::string number : {"2,5", "1,25", "12,5000", ",500", "1,,000", "-,100", "1,2a4"})
        EXPECT_EQ(Line::Refusal([&] { Line('"' + number + '"')->Int("Cell"); }), refusal(number)) << number;
    // In "1.2,5" the comma follows the decimal point, and "0,25e3" has a group of two digits.
    for (const std::string number : {"2,5", "1.2,5", "0,25e3", "1,0000.5"})
        EXPECT_EQ(Line::Refusal([&] { Line('"' + number + '"')->Float("Cell"); }), refusal(number)) << number;
    EXPECT_EQ(Line("\"-12,345,678\"")->Int("Cell"), -12345678);
    EXPECT_FLOAT_EQ(Line("\"+1,250.75\"")->Float("Cell"), 1250.75f);
}

TEST(Cells, RealsVectorsBundlesAndUnlockTypes)
{
    EXPECT_FLOAT_EQ(Line("-0.25")->Float("Cell"), -0.25f);
    EXPECT_FLOAT_EQ(Line("\"1,000.5\"")->Float("Cell"), 1000.5f);
    EXPECT_FLOAT_EQ(Line("1.5e3")->Float("Cell"), 1500);
    // A blank real is an error, whereas a blank whole number reads as 0.
    EXPECT_EQ(Line::Refusal([] { Line("")->Float("Cell"); }), "ParseFloat failed: ");

    // The 9s show that all three are written, even the 0; the fourth number, 7, is ignored.
    float x = 9, y = 9, z = 9;
    Line("\"0,1.5,-2,7\"")->ReadVector("Cell", x, y, z);
    EXPECT_EQ(std::tuple(x, y, z), std::tuple(0.f, 1.5f, -2.f));
    EXPECT_NE(Line::Refusal([&] { Line("\"1,2\"")->ReadVector("Cell", x, y, z); }), "");
    EXPECT_NE(Line::Refusal([&] { Line("")->ReadVector("Cell", x, y, z); }), "");

    // The leading folders and the middle "Chair" drop out, leaving the first folder after them and
    // the last name, joined by a dot.
    EXPECT_EQ(Line("Project/AssetBundles/Furniture01/Chair/Chair15_L01")->BundleName("Cell"),
              "Furniture01.Chair15_L01");
    EXPECT_EQ(Line("Wallpaper/Stripes")->BundleName("Cell"), "Wallpaper.Stripes");
    EXPECT_NE(Line::Refusal([] { Line("Project/AssetBundles/Chair")->BundleName("Cell"); }), "");

    // Case and outer spaces do not matter, but the resulting names, such as "floor_tile", are not
    // accepted as input.
    const std::pair<std::string, std::string> types[] = {
        {"\" Look \"", "item"}, {"PRODUCT", "item"}, {"FloorTile", "floor_tile"}, {"Expression", "expression"},
        {"floor_tile", "none"}, {"item", "none"},    {"props", "none"},           {"\"\"", "none"}};
    for (const auto& [cell, type] : types)
        EXPECT_EQ(Line(cell)->UnlockType("Cell"), type) << cell;
}

TEST(Cells, FormulaErrorsReadAsEmptyAndDatesPutTheMonthFirst)
{
    // The starting values differ from the expected ones, so a target left untouched would show.
    int number = 5;
    bool flag = true;
    std::string text;
    Line("#N/A")->ReadFormulas({{"Cell", number}});
    Line("x#REF!")->ReadFormulas({{"Cell", flag}});
    Line("#N/A")->ReadFormulas({{"Cell", text}});
    EXPECT_EQ(std::tuple(number, flag, text), std::tuple(0, false, "#N/A"));
    Line("2")->ReadFormulas({{"Cell", flag}});
    EXPECT_TRUE(flag);
    Line("-1")->ReadFormulas({{"Cell", flag}});
    EXPECT_FALSE(flag);

    const DateTime may = Line("5/1/2019")->Date("Cell");
    EXPECT_EQ(std::tuple(may.Year(), may.Month(), may.Day()), std::tuple(2019, 5, 1));
    EXPECT_EQ(Line("")->Date("Cell"), DateTime());
    EXPECT_EQ(Line("5/1/2019 13:30:00")->Date("Cell"), DateTime(2019, 5, 1, 13, 30, 0));
    EXPECT_EQ(Line("2019-05-01")->Date("Cell"), DateTime(2019, 5, 1));
    EXPECT_NE(Line::Refusal([] { Line("soon")->Date("Cell"); }), "");
    EXPECT_TRUE(Line(" Y")->IsYes("Import"));
}
