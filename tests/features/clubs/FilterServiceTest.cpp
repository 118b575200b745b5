/*
 * Pins the behaviour of the club text filter through its static calls, so the tests share no state
 * and can run in any order. The word list is checked first by size and position, then through
 * whole texts that are accepted or refused. Cleaning is checked for finished texts and for single
 * typed characters, and its output is then sent through percent encoding and back.
 */
#include "features/clubs/FilterService.h"

#include "runtime/formats/Encodings.h"

#include <algorithm>
#include <set>

TEST(FilterServiceTest, TheListIsLowerCaseDistinctAndInItsOrder)
{
    const auto& list = FilterService::FilterList();
    // Stops the test on a wrong size, since the fixed indexes below, up to 963, would otherwise
    // read past the end.
    ASSERT_EQ(list.size(), 964u);
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size());
    EXPECT_TRUE(std::ranges::none_of(list, [](const std::string& word) {
        return std::ranges::any_of(word, [](char c) { return c >= 'A' && c <= 'Z'; });
    }));
    EXPECT_EQ(list[0], "admin");
    EXPECT_EQ(list[9], "amazon");
    EXPECT_EQ(list[10], "2 girls 1 cup");
    EXPECT_EQ(list[961], "zoophilia");
    // Only entries 10 to 961 are sorted: the ten before them and the two after keep their own
    // places, so a new word shifts these bounds.
    EXPECT_TRUE(std::is_sorted(list.begin() + 10, list.begin() + 962));
    EXPECT_EQ(list[962], "ass");
    EXPECT_EQ(list[963], "tit");
}

TEST(FilterServiceTest, WholeWordsSplitAtBlanksAreRefused)
{
    // Case is ignored, but only a space splits words: "the\tadmin" stays one word and passes, as
    // does "admin!" with its mark attached.
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"Velvet Rose", true},
        {"Admin", false},
        {"admin!", true},
        {"administrator", true},
        {"the admin club", false},
        {"the\tadmin", true},
        {"TIT", false},
        {"title", true},
        // An entry that holds a blank never matches; its words match only as entries of their own.
        {"2 girls 1 cup", true},
        {"qoxa studio", true},
        {"big ass", false},
        {"two  blanks", true},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(FilterService::IsValidString(text), valid) << '"' << text << '"';
}

TEST(FilterServiceTest, CleaningTakesOutFacesAndSymbolsAndForANameThePunctuation)
{
    struct Case {
        const char* Text;
        bool IsUserName;
        const char* Cleaned;
    };
    const Case cases[] = {
        {"Anna-Maria!", true, "AnnaMaria"},
        {"Anna-Maria!", false, "Anna-Maria!"},
        {"Sun\u2600 Club", false, "Sun Club"},
        {"Smile\U0001F600", false, "Smile"},
        {"Hug\U0001F917", false, "Hug\U0001F917"},
        {"Heart\u2764", false, "Heart\u2764"},
        {"Heart\u2764", true, "Heart"},
        {"\U0001F600\U0001F601", false, ""},
        {"Caf\u00e9 \u00fcber 42", true, "Caf\u00e9 \u00fcber 42"},
        // Letters beyond the basic plane leave a name, and stay in other texts.
        {"\U0001D40C\U0001D422ra", true, "ra"},
        {"\U0001D40C\U0001D422ra", false, "\U0001D40C\U0001D422ra"},
        {"Hug\U0001F917", true, "Hug"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(FilterService::RemoveEmoji(test.Text, test.IsUserName), test.Cleaned) << test.Text;

    // Typed one at a time: a symbol becomes a blank, and nothing from beyond the basic plane gets in.
    EXPECT_EQ(FilterService::RemoveEmoji("", 0, U'\u2614'), U' ');
    EXPECT_EQ(FilterService::RemoveEmoji("", 0, U'a'), U'a');
    EXPECT_EQ(FilterService::RemoveEmoji("", 0, U'\u2764'), U'\u2764');
    // Here the refused character comes back as U+FFFD, whereas in a whole text it is simply
    // dropped.
    EXPECT_EQ(FilterService::RemoveEmoji("", 0, U'\U0001F600'), U'\uFFFD');
}

TEST(FilterServiceTest, PercentEncodedTextSurvivesARoundTrip)
{
    // "%41" would come back as "A" if its percent sign were not itself escaped.
    for (const char* text : {"%41", "50% off", "a+b c", "caf\u00e9 \U0001F600", "100%%"}) {
        const std::string sent = PercentEncoding::Encode(FilterService::RemoveEmoji(text, false));
        EXPECT_EQ(PercentEncoding::Decode(sent), FilterService::RemoveEmoji(text, false)) << text;
    }
}
