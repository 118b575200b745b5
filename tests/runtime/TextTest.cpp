/*
 * Pins how text is measured, compared, cut, formatted, parsed and matched, often at the points
 * where UTF-8 bytes, UTF-16 units and letters differ or where rounding decides a digit. The tests
 * are plain calls with literal input and share no state.
 */
#include "runtime/Value.h"
#include "runtime/text/Format.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Regex.h"
#include "runtime/text/Strings.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

TEST(Strings, CountsAndCutsInUtf16Units)
{
    // é counts 1, the emoji 2 as a surrogate pair, and x 1.
    EXPECT_EQ(Strings::Length("é😀x"), 4);
    EXPECT_EQ(Strings::Substring("é😀x", 1, 2), "😀");
    // A cut after two units would split the pair, so the whole emoji is left out.
    EXPECT_EQ(Strings::Left("é😀x", 2), "é");
    EXPECT_EQ(Strings::ToAscii("é😀x"), "???x");
    // The stray byte gives one replacement character, and the unfinished three-byte sequence gives
    // one for both its bytes.
    EXPECT_EQ(Strings::FromUtf16(Strings::ToUtf16("a\xff\xe2\x82")), "a\ufffd\ufffd");
    EXPECT_THROW(Strings::Substring("abc", 2, 2), ArgumentError);
}

TEST(Strings, KnowsCaseAndOrderBeyondAscii)
{
    EXPECT_EQ(Strings::ToLower("ÉCLAT Ж"), "éclat ж");
    EXPECT_TRUE(Strings::EqualsIgnoreCase("Éclat", "éCLAT"));
    const std::vector<std::string> names{"a b",  "a1",  "ab",   "Ab",  "eclat", "Éclat",
                                         "edge", "łza", "Mint", "žal", "Zoo"};
    // Only neighbours are compared. Letters decide before accents and case, so Éclat stands
    // between eclat and edge, and lower case comes first where nothing else differs.
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_LT(Strings::CompareCulture(names[i - 1], names[i]), 0) << names[i];
}

TEST(Strings, SplitsAndTrims)
{
    EXPECT_THAT(Strings::Split("a,,b,", ','), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(Strings::Split("a or  or b", " or ", Strings::Empty::Remove), ElementsAre("a", "b"));
    // A line break at the very end starts no further line.
    EXPECT_THAT(Strings::Lines("a\r\n\nb\n"), ElementsAre("a", "", "b"));
    EXPECT_EQ(Strings::Trim("\u00a0 é\t\n"), "é");
}

TEST(Format, WritesNumbers)
{
    // ToText hides the noise of binary fractions that ToRoundTripText keeps. Patterns round 2.5 to
    // 3, and go by the short decimal form: the float nearest 1.005 lies just below it, yet gives
    // 1.01. A value that rounds to zero loses its minus and takes the first section, so -0.2 gives
    // +0.
    const std::pair<std::string, const char*> cases[] = {{ToText(0.35f * 100), "35"},
                                                         {ToText((1 - 0.8) * 100), "20"},
                                                         {ToText(1e7f), "1E+07"},
                                                         {ToText(0.0001), "0.0001"},
                                                         {ToText(-0.000015), "-1.5E-05"},
                                                         {ToText(-0.0), "0"},
                                                         {ToText(true), "True"},
                                                         {ToRoundTripText(0.1 + 0.2), "0.30000000000000004"},
                                                         {ToRoundTripText(16777216.f), "16777216"},
                                                         {ToText(2.5, "0"), "3"},
                                                         {ToText(-0.4, "0"), "0"},
                                                         {ToText(1.005f, "0.00"), "1.01"},
                                                         {ToText(9.96, "0.#"), "10"},
                                                         {ToText(0.05, "0.#"), "0.1"},
                                                         {ToText(0.004, "0.#"), "0"},
                                                         {ToText(-7, "000"), "-007"},
                                                         {ToText(-1234567, "N0", " "), "-1 234 567"},
                                                         {ToText(999, "N0"), "999"},
                                                         {ToText(10, "X2"), "0A"},
                                                         {ToText(-1, "X"), "FFFFFFFF"},
                                                         {ToText(0, "+0;-0"), "+0"},
                                                         {ToText(-3, "+0;-0"), "-3"},
                                                         {ToText(-0.2, "+0;-0"), "+0"},
                                                         {ToText(1.0 / 0.0, "0"), "Infinity"},
                                                         {ToText(1.5, "F2"), "1.50"}};
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST(Format, FillsPlaceholdersAtRunTime)
{
    // Doubled braces stand for one, a negative width pads on the right, an absent value leaves
    // nothing, and a value is written by the format after its colon.
    EXPECT_EQ(Format("{{{1:00}}} {0,-3}|{2}{3:0.#} {4:HH:mm}", "a", 7, OptionalText(), Value(1.25f),
                     DateTime(2024, 1, 1, 9, 5)),
              "{07} a  |1.3 09:05");
    for (const char* bad : {"{1}", "{", "}", "{x}", "{0,99999999}"})
        EXPECT_THROW(Format(bad, 1), FormatError) << bad;
}

TEST(Parse, TakesTheWholeText)
{
    EXPECT_EQ(ParseInt(" +12 "), 12);
    EXPECT_EQ(ParseGroupedInt("-1,250"), -1250);
    // The comma is taken as a group separator, not as a decimal point.
    EXPECT_EQ(ParseDouble("1,5"), 15);
    EXPECT_EQ(ParseFloat("-.5e1"), -5);
    EXPECT_EQ(ParseHex("fF"), 255);
    EXPECT_TRUE(ParseBool("TRUE"));
    EXPECT_THROW(ParseInt("2147483648"), OverflowError);
    for (const char* bad : {"", " ", "1x", "+-1", "1 2", "inf", "0x10"}) {
        EXPECT_THROW(ParseInt(bad), FormatError) << bad;
        EXPECT_FALSE(TryParseDouble(bad)) << bad;
    }
}

TEST(Regex, KnowsUnicodeClasses)
{
    EXPECT_EQ(Regex(R"([^\w\s]:+)").Replace("é: @:: x", ""), "é:  x");
    EXPECT_EQ(Regex(R"((\w+)\W(\d))").Replace("été-1", "$2$$$1"), "1$été");
    // The pattern matches the empty text before and after é, but not between its two bytes.
    EXPECT_EQ(Regex("x*").Replace("é", "-"), "-é-");
    EXPECT_THROW(Regex("("), ArgumentError);
}
