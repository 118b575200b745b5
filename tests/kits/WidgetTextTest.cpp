/*
 * Checks how text is read from markup, broken into lines, measured and edited. Labels and fields
 * are shown under a UI root, while styles and glyph positions are read straight from StyledText
 * and TextLayout. ShownText gives the text as printed, with markup gone and line breaks as
 * newlines, which is what most expectations compare. Where lines break depends on the widths of
 * the theme's font, so another font or default size can change the expected strings.
 */
#include "kits/WidgetTest.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Theme.h"
#include "kits/widgets/text/Font.h"
#include "kits/widgets/text/TextLayout.h"
#include "runtime/text/Strings.h"

#include <algorithm>

using WidgetText = WidgetTest;

TEST_F(WidgetText, MarkupPrintsNothingAndColoursNest)
{
    // Each pair holds a source and what it prints. Brackets that form no known tag, such as five
    // digits or an x, stay as text. In the last case [[] prints a bracket and [<] a less-than
    // sign, so "[[]b]a[<]i>[[][-]" gives "[b]a<i>[".
    const std::pair<const char*, const char*> cases[] = {
        {"[b]a[/b][i]b[/i]<b>c</b><i>d</i>", "abcd"},
        {"a[-]b", "ab"},
        {"[ff00AA]open", "open"},
        {"<color=#FF0000>a</color>", "a"},
        {"[12345] [x] 1 < 2 [", "[12345] [x] 1 < 2 ["},
        {"It’s é…", "It’s é…"},
        {"[[]b]a[<]i>[[][-]", "[b]a<i>["},
    };
    const Handle<Ui::Label> label = Show("<Label/>")->GetComponent<Ui::Label>();
    for (const auto& [text, shown] : cases) {
        // One label takes all the texts in turn, so nothing of an earlier text may linger in a
        // later one.
        label->SetText(text);
        EXPECT_EQ(label->ShownText(), shown);
    }
    // Styles has an entry for each printed character. The first [-] goes back from colour 2 to
    // colour 1 for c, the second to no colour for d.
    const Ui::StyledText nested = Ui::StyledText::FromMarkup("[000001]a[000002]b[-]c[-]d");
    EXPECT_EQ(nested.Styles.at(1).Rgb, 2u);
    EXPECT_EQ(nested.Styles.at(2).Rgb, 1u);
    EXPECT_FALSE(nested.Styles.at(3).Rgb);
    for (const std::string outside : {"[b]Rosa[/b]", "<color=#FF0000>x</color> [-] [[] [<]", "a < b [c]"}) {
        // Escaping and then reading must return the very same characters with no style at all,
        // whatever tags the text imitates.
        const Ui::StyledText read = Ui::StyledText::FromMarkup(Ui::StyledText::Escape(outside));
        EXPECT_EQ(read.Characters, Strings::ToCodePoints(outside));
        EXPECT_TRUE(std::ranges::all_of(read.Styles, [](const Ui::CharacterStyle& style) {
            return !style.Bold && !style.Italic && !style.Rgb;
        })) << outside;
    }
    // The byte C3 opens a two-byte UTF-8 character that does not follow. What comes before it must
    // survive; what is printed in its place is left open.
    label->SetText("broken \xC3");
    EXPECT_TRUE(label->ShownText().starts_with("broken"));
}

TEST_F(WidgetText, KernsWrapsShrinksAndCuts)
{
    Show(R"(<View size="fill">
              <Label id="Kerned" size="48" text="AVAVAV"/><Label id="Apart" size="48" text="AAAVVV"/>
              <Label id="Wrapped" width="110" text="one two three four"/>
              <Label id="Shrunk" width="140" lines="1" text="one two three four"/>
              <Label id="Cut" width="60" lines="1" text="one two three four"/>
              <Label id="Narrow" width="1" text="ab"/></View>)");
    // Both labels have three of each letter, so without kerning they would be equally wide. AVAVAV
    // has five places where an A meets a V, AAAVVV only one.
    EXPECT_LT(Get<Ui::Label>("Kerned")->Width(), Get<Ui::Label>("Apart")->Width());
    EXPECT_EQ(Get<Ui::Label>("Wrapped")->ShownText(), "one two\nthree four");
    // Two lines of 24 each.
    EXPECT_EQ(Get<Ui::Label>("Wrapped")->Height(), 48);
    EXPECT_EQ(Get<Ui::Label>("Shrunk")->ShownText(), "one two three four");
    // The one line is kept whole by printing it smaller, with half a unit allowed for rounding. At
    // a width of 60 the same text is cut after a whole word instead.
    EXPECT_LE(Get<Ui::Label>("Shrunk")->PrintedSize().X, 140.5f);
    EXPECT_EQ(Get<Ui::Label>("Cut")->ShownText(), "one two…");
    // A line takes at least one character even when none fits, since otherwise breaking would make
    // no progress.
    EXPECT_EQ(Get<Ui::Label>("Narrow")->ShownText(), "a\nb");
}

// A centred text is broken into lines as even as their count allows; one aligned to a side keeps its lines full but
// for a last word alone, which takes the word before it. A text field, and a label that asks not to, wrap as the
// words come.
TEST_F(WidgetText, LeavesNoWordAloneOnTheLastLine)
{
    Show(R"(<View size="fill">
              <Label id="Even" width="180" text="one two three four five"/>
              <Label id="Left" width="180" align="start" text="one two three four five"/>
              <Label id="Greedy" width="180" balance="false" text="one two three four five"/>
              <Label id="Full" width="180" align="start" text="one two three four five six seven eight"/>
              <Label id="Kept" width="110" text="one two three four"/>
              <Label id="Longer" width="130" align="start" text="Rose Garden Gown"/>
              <Label id="Lines" width="180" text="one two three\nfour"/></View>)");
    // For a text without a break rfind gives npos, and adding 1 wraps to 0, so the whole text
    // comes back.
    const auto lastLine = [](const std::string& shown) { return shown.substr(shown.rfind('\n') + 1); };
    for (const char* id : {"Even", "Left"}) {
        const std::string shown = Get<Ui::Label>(id)->ShownText();
        EXPECT_EQ(std::ranges::count(shown, '\n'), 1) << shown;
        EXPECT_EQ(lastLine(shown), "four five") << id;
    }
    // The greedy break puts four words on the first line and "five" on the next. Moving "four"
    // down makes the widest line shorter.
    EXPECT_LT(Get<Ui::Label>("Even")->PrintedSize().X, Get<Ui::Label>("Greedy")->PrintedSize().X);
    EXPECT_EQ(lastLine(Get<Ui::Label>("Greedy")->ShownText()), "five");
    // A last line of two words or more stays as the greedy break leaves it.
    EXPECT_EQ(Get<Ui::Label>("Full")->ShownText().find('\n'), std::string("one two three four").size())
        << Get<Ui::Label>("Full")->ShownText();
    EXPECT_EQ(Get<Ui::Label>("Kept")->ShownText(), "one two\nthree four");
    // Though the first line could hold more, the last word is not left alone.
    EXPECT_EQ(Get<Ui::Label>("Longer")->ShownText(), "Rose\nGarden Gown");
    // A break written in the text stands, even if it leaves one word on the last line.
    EXPECT_EQ(Get<Ui::Label>("Lines")->ShownText(), "one two three\nfour");
}

// A word may end its line after a hyphen or a slash, so that a folder's path wraps between its folders, but never
// between a hyphen or a slash and the figure after it.
TEST_F(WidgetText, WrapsAfterHyphensAndSlashesButNotBeforeAFigure)
{
    Show(R"(<View size="fill">
              <Label id="Hyphen" width="60" text="well-known"/>
              <Label id="Path" width="150" text="/tmp/contests/seed-46600/data/Gallery"/>
              <Label id="Figures" width="60" text="1-2-3 4/5/6"/></View>)");
    EXPECT_EQ(Get<Ui::Label>("Hyphen")->ShownText(), "well-\nknown");
    const std::string path = Get<Ui::Label>("Path")->ShownText();
    EXPECT_NE(path.find("/\n"), std::string::npos) << path;
    // The only hyphen in the path comes before 46600, so no line may end there, while a slash
    // before a letter may end one.
    EXPECT_EQ(path.find("-\n"), std::string::npos) << path;
    // With the breaks taken out the path must be unchanged: wrapping adds no hyphens and drops no
    // characters.
    EXPECT_EQ(Strings::Replace(path, "\n", ""), "/tmp/contests/seed-46600/data/Gallery");
    // Each hyphen and slash here has a figure after it, which leaves the space as the only place
    // to break.
    EXPECT_EQ(Get<Ui::Label>("Figures")->ShownText(), "1-2-3\n4/5/6");
}

TEST_F(WidgetText, AFourStandsAsCloseToItsNeighboursAsAnyFigure)
{
    // The blank between the inked boxes of neighbouring glyphs, in ems, rasterised large.
    const auto gaps = [](const char32_t* text) {
        constexpr float Size = 200;
        // Advances and offsets in the layout are in ems, while the bitmap is in pixels, so its
        // measures are divided by Size before they are added.
        const Ui::TextLayout layout(Ui::StyledText::Plain(Strings::FromCodePoints(text)), Ui::Theme::Get().TextFont());
        std::vector<float> gaps;
        float pen = 0;
        float inkEnd = 0;
        for (const Ui::TextLayout::Glyph& glyph : layout.Glyphs()) {
            const Ui::Bitmap ink = glyph.Face->Rasterise(glyph.Index, {.Size = Size, .Hinted = false});
            const float inkStart = pen + glyph.OffsetX + static_cast<float>(ink.Left) / Size;
            // The first glyph has no neighbour before it, so n glyphs give n - 1 gaps. Comparing
            // addresses works as the loop holds references into the layout.
            if (&glyph != &layout.Glyphs().front())
                gaps.push_back(inkStart - inkEnd);
            inkEnd = inkStart + static_cast<float>(ink.Width) / Size;
            pen += glyph.Advance;
        }
        return gaps;
    };
    const float betweenFives = gaps(U"55").at(0);
    // The gaps are 1 to 5, 5 to 4 and 4 to 5, so entries 1 and 2 are the two sides of the 4.
    const std::vector<float> number = gaps(U"1545");
    EXPECT_LE(number.at(1), betweenFives) << "before the 4";
    EXPECT_LE(number.at(2), betweenFives) << "after the 4";
    EXPECT_GT(number.at(1), 0);
}

TEST_F(WidgetText, AFieldEditsSelectsPastesAndSubmits)
{
    const Handle<Ui::InputField> field =
        Show(R"(<Input id="Field" limit="8" placeholder="Name"/>)")->GetComponent<Ui::InputField>();
    // Returning 0 drops the character, anything else is what gets entered.
    field->Validate = [](const std::string&, int, char32_t character) { return character == '!' ? 0 : character; };
    int submitted = 0;
    // A submission counts only if the field is the current one while the signal runs, so the final
    // count checks both.
    field->Submitted.Add([&] { submitted += Ui::InputField::Current() == field; });

    Play("tap \"Name\"\ntype Zoë!y\ngone \"Name\" 0");
    // The exclamation mark was refused, so the field holds "Zoëy" and the backspace takes the y.
    Press(Key::Backspace);
    EXPECT_EQ(field->Text(), "Zoë");
    // The selection goes by characters, not bytes: ë is two bytes in UTF-8 but one step.
    Press(Key::LeftArrow, Key::LeftShift);
    EXPECT_EQ(field->SelectedText(), "ë");
    // The paste replaces the selected ë, turns the newline into a space and stops at the limit of
    // 8: "Zo" and "e Pari".
    Input::SetClipboard("e\nParis and more");
    Press(Key::V, Key::LeftControl);
    EXPECT_EQ(field->Text(), "Zoe Pari");
    // A position below zero is taken as the start, so Delete removes the Z.
    field->SetCaretPosition(-1);
    Press(Key::Delete);
    Press(Key::Return);
    EXPECT_EQ(field->Text(), "oe Pari");
    EXPECT_EQ(submitted, 1);

    // A tap outside the field takes the focus away, and what is typed next must not reach it.
    Play("tap 5,5\ntype x");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(field->Text(), "oe Pari");
}
