#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Frame.h"
#include "engine/script/ScriptLine.h"
#include "engine/script/ScriptTargets.h"
#include "runtime/ScopeExit.h"
#include "runtime/io/File.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

#include <map>

namespace {

/// Rectangles that take touches, the last on top, but for those named in `Off`.
class Patches : public ScriptTargetSource {
public:
    std::vector<ScriptTarget> Shown;
    std::vector<std::string> Off;

    void Collect(std::vector<ScriptTarget>& targets) override
    {
        targets.insert(targets.end(), Shown.begin(), Shown.end());
    }

    Handle<SceneObject> HitTest(Vector2 point) override
    {
        Handle<SceneObject> top;
        for (const ScriptTarget& patch : Shown)
            if (patch.Area.Contains(point) && std::ranges::count(Off, patch.Owner->Name()) == 0)
                top = patch.Owner;
        return top;
    }
};

class ScriptTest : public EngineTest {
protected:
    ScriptTest()
    {
        const Handle<Transform> bar = SceneObject::Create("Bar(Clone)")->GetTransform();
        Screen.Shown = {{SceneObject::Create("Buy", bar), {100, 600, 200, 20}, "Buy # now"},
                        {SceneObject::Create("Under", bar), {400, 0, 50, 50}},
                        {SceneObject::Create("Cover"), {350, 0, 200, 200}},
                        {SceneObject::Create("Outside"), {2000, 0, 50, 50}}};
    }

    void Listen()
    {
        if (Input::WasPressed(MouseButton::Left) || Input::WasReleased(MouseButton::Left))
            Heard += fmt::format("{:.0f},{:.0f} ", Input::MousePosition().X - 0.1f, Input::MousePosition().Y - 0.1f);
        Heard += Input::TypedText() + (Input::WasPressed(Key::Back) ? "back " : "");
    }

    Patches Screen;
    std::string Heard;
    FrameHook Listener{FramePhase::Input, [this] { Listen(); }};
};

TEST_F(ScriptTest, CommandsBecomeRealInput)
{
    Play("wait Bar  # a comment\n\ntap Bar/Buy\ndrag \"Buy # now\" 10,19\ntype two words\nback\nexpect Buy \"Buy # "
         "now\"\ngone Outside 0");
    EXPECT_EQ(Heard, "200,610 200,610 200,610 10,700 two wordsback ");
    EXPECT_THAT(Play("tree"), testing::StartsWith("Bar/Buy 100,100 200x20 \"Buy # now\"\n"));
    EXPECT_EQ(Play("wait Nowhere 0 else note \"Nothing came\" on this seed"), "Nothing came on this seed\n");

    const int before = Time::FrameCount();
    Play("run 2");
    EXPECT_EQ(Time::FrameCount() - before, 60);
}

TEST_F(ScriptTest, AStripIsNumberedShotsTheGivenTimeApart)
{
    const int before = Time::FrameCount();
    Play(fmt::format("strip {}/walk/step.png 3 0.5", DataFolder()));
    EXPECT_EQ(Time::FrameCount() - before, 30) << "two gaps of half a second";
    for (const char* name : {"step-001.png", "step-002.png", "step-003.png"})
        EXPECT_TRUE(File::Exists(DataFolder() + "/walk/" + name)) << name;
    EXPECT_FALSE(File::Exists(DataFolder() + "/walk/step-004.png"));
}

TEST_F(ScriptTest, ASizeGivesTheScreenThatSizeBeforeTheNextFrame)
{
    const Vector2 before = ::Screen::Size();
    const ScopeExit back([&] { ::Screen::SetSize(int(before.X), int(before.Y)); });
    const int frame = Time::FrameCount();
    Play("size 640x360");
    EXPECT_EQ(::Screen::Width(), 640);
    EXPECT_EQ(::Screen::Height(), 360);
    EXPECT_EQ(Time::FrameCount() - frame, 1);
}

TEST_F(ScriptTest, ATapFindsThePartOfItsTargetThatShows)
{
    // A lid over the middle of Buy leaves its right end free.
    Screen.Shown.push_back({SceneObject::Create("Lid"), {150, 590, 100, 40}});
    Play("tap Buy");
    EXPECT_EQ(Heard, "250,610 250,610 ");
}

// A tap counts only where the touch is taken for what it names, not where it lands on what holds that; a drag moves
// what holds it, as a list dragged by one of its cards.
TEST_F(ScriptTest, ATapOnWhatTakesNoTouchFailsWhereADragMovesWhatHoldsIt)
{
    const Handle<SceneObject> list = SceneObject::Create("List");
    Screen.Shown.push_back({list, {600, 300, 300, 100}});
    Screen.Shown.push_back({SceneObject::Create("Card", list->GetTransform()), {650, 320, 100, 60}});
    Screen.Off = {"Card"};
    EXPECT_THAT([&] { Play("tap Card"); }, testing::ThrowsMessage<ScriptError>(testing::HasSubstr(
                                               "Card takes no touch: one there reaches List, which holds it")));
    EXPECT_EQ(Heard, "");
    Play("drag Card Buy");
    EXPECT_EQ(Heard, "700,350 200,610 ");
}

// A walker behind a piece of furniture comes out in its own time: a tap with a time waits that long for it.
TEST_F(ScriptTest, ATapWithATimeWaitsThatLongForItsTargetToComeFree)
{
    int frames = 0;
    const FrameHook mover{
        FramePhase::Input, [&] {
            if (++frames == 90)
                std::erase_if(Screen.Shown, [](const ScriptTarget& shown) { return shown.Owner->Name() == "Cover"; });
        }};
    EXPECT_THAT([&] { Play("tap Under"); },
                testing::ThrowsMessage<ScriptError>(testing::HasSubstr("covered by Cover")));
    Play("tap Under 5");
    EXPECT_EQ(Heard, "425,25 425,25 ");
    EXPECT_GE(frames, 90);
    EXPECT_THAT([&] { Play("tap Outside 1"); }, testing::ThrowsMessage<ScriptError>(testing::HasSubstr("not visible")));
}

// A shopper's bubble can go while a walker covers it: a tap with an else does something else then, and only then.
TEST_F(ScriptTest, ATapWithAnElsePlaysItsCommandWhenItsTargetGoesBeforeTheTap)
{
    Play("tap Bar/Buy 5 else tap Under");
    EXPECT_EQ(Heard, "200,610 200,610 ") << "what shows free is tapped";
    Heard.clear();
    int frames = 0;
    const FrameHook leaver{
        FramePhase::Input, [&] {
            if (++frames == 60)
                std::erase_if(Screen.Shown, [](const ScriptTarget& shown) { return shown.Owner->Name() == "Under"; });
        }};
    Play("tap Under 5 else tap Buy");
    EXPECT_EQ(Heard, "200,610 200,610 ");
    EXPECT_GE(frames, 60) << "it waited for the covered one until it went";
    frames = 0;
    Play("tap Nowhere 5 else tap Buy");
    EXPECT_LT(frames, 30) << "none shows: the command at once, not after the five seconds";
    Screen.Shown.insert(Screen.Shown.begin(), {SceneObject::Create("Under"), {400, 0, 50, 50}});
    EXPECT_THAT([&] { Play("tap Under 1 else tap Buy"); },
                testing::ThrowsMessage<ScriptError>(testing::HasSubstr("covered by Cover")))
        << "one that shows and stays out of reach still fails";
    for (const char* wrong : {"tap Buy 1 2", "tap Buy 1 else", "tap Buy else"})
        EXPECT_THAT([&] { Play(wrong); }, testing::ThrowsMessage<ScriptError>(
                                              testing::HasSubstr("it takes TARGET [SECONDS] [else COMMAND...]")))
            << wrong;
}

// Two quick taps on a button that pays must pay once: the second lands where the first did, though the button went.
TEST_F(ScriptTest, ADoubleTapTapsTheSamePlaceAgainWhateverTheFirstLeftThere)
{
    const FrameHook payer{FramePhase::Input, [this] {
                              if (Input::WasReleased(MouseButton::Left))
                                  std::erase_if(Screen.Shown,
                                                [](const ScriptTarget& shown) { return shown.Owner->Name() == "Buy"; });
                          }};
    Play("doubletap Bar/Buy");
    EXPECT_EQ(Heard, "200,610 200,610 200,610 200,610 ");
    EXPECT_THAT([&] { Play("doubletap Bar/Buy"); },
                testing::ThrowsMessage<ScriptError>(testing::HasSubstr("not visible")));
}

TEST_F(ScriptTest, TapEachTapsWhatItNamesUntilNoneShows)
{
    // A broom goes when it is let go of; the one under Cover cannot be reached.
    for (const Rect area : {Rect{600, 300, 20, 20}, Rect{700, 300, 20, 20}})
        Screen.Shown.push_back({SceneObject::Create("Broom"), area});
    const FrameHook sweeper{FramePhase::Input, [this] {
                                if (Input::WasReleased(MouseButton::Left))
                                    std::erase_if(Screen.Shown, [](const ScriptTarget& shown) {
                                        return shown.Owner->Name() == "Broom" &&
                                               shown.Area.Contains(Input::MousePosition());
                                    });
                            }};
    Play("tapeach Broom\ntapeach Broom");
    EXPECT_EQ(Heard, "610,310 610,310 710,310 710,310 ") << "none left is not a failure";

    Screen.Shown.insert(Screen.Shown.begin(), {SceneObject::Create("Broom"), {410, 10, 20, 20}});
    EXPECT_THAT([&] { Play("tapeach Broom"); },
                testing::ThrowsMessage<ScriptError>(testing::HasSubstr("covered by Cover")));
    EXPECT_THAT([&] { Play("tapeach Buy"); },
                testing::ThrowsMessage<ScriptError>(testing::HasSubstr("still shows after 40 taps")));

    // With a time, a bubble that a passing pet covers is tapped once the pet has moved on.
    int frames = 0;
    const FrameHook mover{FramePhase::Input, [&] {
                              if (++frames == 90)
                                  std::erase_if(Screen.Shown, [](const ScriptTarget& shown) {
                                      return shown.Owner->Name() == "Cover" || shown.Owner->Name() == "Under";
                                  });
                          }};
    Heard.clear();
    Play("tapeach Broom 5");
    EXPECT_EQ(Heard, "420,20 420,20 ");

    // A covered bubble that goes while it is waited for is not tapped, and is no failure; the others are tapped.
    Screen.Shown.push_back({SceneObject::Create("Cover"), {350, 0, 200, 200}});
    Screen.Shown.insert(Screen.Shown.begin(), {SceneObject::Create("Broom"), {410, 10, 20, 20}});
    Screen.Shown.push_back({SceneObject::Create("Broom"), {700, 300, 20, 20}});
    int served = 0;
    const FrameHook server{FramePhase::Input, [&] {
                               if (++served == 60)
                                   std::erase_if(Screen.Shown, [](const ScriptTarget& shown) {
                                       return shown.Owner->Name() == "Broom" && shown.Area.X == 410;
                                   });
                           }};
    Heard.clear();
    Play("tapeach Broom 5");
    EXPECT_EQ(Heard, "710,310 710,310 ");
    EXPECT_GE(served, 60);
}

// Bought pieces stand where the seed puts them: of some squares, the first whose middle is free is tapped.
TEST_F(ScriptTest, TapFirstTapsTheFirstTargetWhoseMiddleATouchReaches)
{
    // Cover lies over the middle of Half, whose right end shows.
    Screen.Shown.insert(Screen.Shown.begin(), {SceneObject::Create("Half"), {450, 100, 150, 100}});
    Play("tapfirst Under Half Outside Buy Bar");
    EXPECT_EQ(Heard, "200,610 200,610 ");
    EXPECT_THAT([&] { Play("tapfirst Under Half Outside"); },
                testing::ThrowsMessage<ScriptError>(testing::AllOf(testing::HasSubstr("Under is covered by Cover"),
                                                                   testing::HasSubstr("Half shows only beside"),
                                                                   testing::HasSubstr("Outside is not visible"))));

    Heard.clear();
    int frames = 0;
    const FrameHook mover{
        FramePhase::Input, [&] {
            if (++frames == 30)
                std::erase_if(Screen.Shown, [](const ScriptTarget& shown) { return shown.Owner->Name() == "Cover"; });
        }};
    Play("tapfirst Outside Under Half");
    EXPECT_EQ(Heard, "425,25 425,25 ") << "waited for Cover to go, and took the first then free";
}

// What hears every tap and leaves it to what lies under it, as a gull on a wall, is tapped where it shows.
TEST_F(ScriptTest, TapThroughTapsTheMiddleOfItsTargetWhateverTakesTheTouch)
{
    Play("tapthrough Under");
    EXPECT_EQ(Heard, "425,25 425,25 ") << "under Cover, which takes the touch";
    EXPECT_THAT([&] { Play("tapthrough Outside"); },
                testing::ThrowsMessage<ScriptError>(testing::HasSubstr("Outside is not visible")));
}

// A floor of two rows of three squares, 100 pixels apart, with a tile laid on some of them.
class Squares : public ScriptTargetSource {
public:
    std::map<std::pair<int, int>, std::string> Laid;

    void Collect(std::vector<ScriptTarget>&) override {}
    Handle<SceneObject> HitTest(Vector2) override { return {}; }
    int Depth() const override { return -1; }
    std::optional<ScriptSquare> Square(const SceneObject& grid, int row, int column) override
    {
        if (grid.Name() != "Floor" || row < 0 || row > 1 || column < 0 || column > 2)
            return std::nullopt;
        ScriptSquare square{
            .Area = {float(125 + column * 100), float(125 + row * 100), 50, 50}, .Rows = 2, .Columns = 3};
        if (const auto laid = Laid.find({row, column}); laid != Laid.end())
            square.Tiles.push_back(laid->second);
        return square;
    }
};

// Wherever the pieces stand and whatever is laid already: the first square from the last row back whose middle a
// touch reaches and that does not show the tile.
TEST_F(ScriptTest, TapFloorTapsTheFirstFreeSquareThatDoesNotShowTheTile)
{
    Squares squares;
    Screen.Shown.push_back({SceneObject::Create("Floor"), {100, 100, 300, 200}});
    Screen.Shown.push_back({SceneObject::Create("Piece"), {140, 240, 20, 20}});
    squares.Laid = {{{1, 1}, "Carpet"}, {{0, 0}, "Plain"}};
    Play("tapfloor Floor Carpet");
    EXPECT_EQ(Heard, "350,250 350,250 ") << "past the piece on [1,0] and the carpet on [1,1]";
    Heard.clear();
    Play("tapfloor Floor");
    EXPECT_EQ(Heard, "250,250 250,250 ") << "with no tile named, a laid square is as free as any";

    squares.Laid = {{{1, 1}, "Carpet"}, {{1, 2}, "Carpet"}, {{0, 0}, "Carpet"}, {{0, 1}, "Carpet"}};
    Screen.Shown.push_back({SceneObject::Create("Piece"), {340, 140, 20, 20}});
    EXPECT_THAT([&] { Play("tapfloor Floor Carpet"); },
                testing::ThrowsMessage<ScriptError>(testing::HasSubstr(
                    "no square of Floor is free: of its 6 squares a touch reaches the middle of 4, and 4 of those "
                    "show Carpet")));
    EXPECT_THAT([&] { Play("tapfloor Wall Carpet"); }, testing::ThrowsMessage<ScriptError>(testing::HasSubstr(
                                                           "no square of Wall is free: it has no squares")));
}

// A screen that keeps the taps off what lies behind it: the tap lands where a target shows with nothing at all to take
// it, and fails where the target itself would take it.
TEST_F(ScriptTest, TapBlockedTapsWhereNothingTakesTheTouch)
{
    EXPECT_THAT([&] { Play("tapblocked Buy"); },
                testing::ThrowsMessage<ScriptError>(testing::HasSubstr("Buy takes the touch at 200,110: Bar/Buy")));
    EXPECT_EQ(Heard, "");

    // Under lies under Cover, which still takes touches: the next target is tapped.
    Screen.Off = {"Buy", "Under"};
    Play("tapblocked Outside Under Buy");
    EXPECT_EQ(Heard, "200,610 200,610 ");
    EXPECT_THAT([&] { Play("tapblocked Outside Under"); },
                testing::ThrowsMessage<ScriptError>(
                    testing::HasSubstr("none shows untouched: Outside is not visible; Under is covered by Cover")));
    Screen.Off = {"Under"};
    EXPECT_THAT([&] { Play("tapblocked Under Buy"); },
                testing::ThrowsMessage<ScriptError>(testing::HasSubstr("Buy takes the touch")));
}

// Buttons that must keep their places while others come and go: each is checked against where it last showed, a
// pixel of rounding aside, and what does not show now is passed over and keeps its place for later.
TEST_F(ScriptTest, StillFailsForWhatStandsElsewhereThanWhenLastSeen)
{
    Play("still Buy Under Nowhere");
    Screen.Shown[0].Area.X += 1;
    const auto under = Screen.Shown[1];
    Screen.Shown.erase(Screen.Shown.begin() + 1);
    Play("still Buy Under Nowhere");

    Screen.Shown.insert(Screen.Shown.begin() + 1, under);
    Screen.Shown[1].Area.Y += 60;
    Screen.Shown[0].Area.X += 40;
    EXPECT_THAT([&] { Play("still Buy Under"); }, testing::ThrowsMessage<ScriptError>(testing::AllOf(
                                                      testing::HasSubstr("Buy has moved from 201,110 to 241,110"),
                                                      testing::HasSubstr("Under has moved from 425,695 to 425,635"))));
    Play("still Buy Under");
}

// A piece just bought must come in where the player sees it: clear passes only while all of it shows, under nothing
// that takes touches, and waits a little for that.
TEST_F(ScriptTest, ClearPassesOnlyWhileItsTargetShowsWholeWithNothingOverIt)
{
    // Note lies wholly under Cover and Corner partly; Edge runs past the screen's right side.
    for (const auto& [name, area] :
         {std::pair("Note", Rect{420, 100, 20, 20}), std::pair("Corner", Rect{500, 150, 100, 100})})
        Screen.Shown.insert(Screen.Shown.begin(), {SceneObject::Create(name), area});
    Screen.Shown.push_back({SceneObject::Create("Edge"), {1200, 300, 200, 20}});
    Play("clear Buy");
    for (const auto& [line, why] :
         std::initializer_list<std::pair<const char*, const char*>>{{"clear Note 0", "lies under Cover"},
                                                                    {"clear Corner 0", "lies under Cover at 500"},
                                                                    {"clear Edge 0", "reaches the edge of the screen"},
                                                                    {"clear Under 0", "reaches the edge of the screen"},
                                                                    {"clear Outside 0", "is not visible"}})
        EXPECT_THAT([&] { Play(line); }, testing::ThrowsMessage<ScriptError>(testing::HasSubstr(why))) << line;
    EXPECT_EQ(Heard, "") << "nothing is pressed";
    Play("clear Note 0 Cover");

    int frames = 0;
    const FrameHook mover{
        FramePhase::Input, [&] {
            if (++frames == 30)
                std::erase_if(Screen.Shown, [](const ScriptTarget& shown) { return shown.Owner->Name() == "Cover"; });
        }};
    Play("clear Note");
    EXPECT_GE(frames, 30) << "waited for Cover to go";
}

// Pieces of one kind stand where the seed's play set them down: each that shows is named by its place in the scene.
// A path in single quotes may pass through a name with a blank; in double quotes the same words are a text.
TEST_F(ScriptTest, APathInSingleQuotesMayHoldBlanks)
{
    const Handle<Transform> figure = SceneObject::Create("You 1")->GetTransform();
    Screen.Shown.push_back({SceneObject::Create("Touch", figure), {600, 300, 20, 20}, "You 1/Touch"});
    Play("tap 'You 1/Touch'");
    EXPECT_EQ(Heard, "610,310 610,310 ");
    const ScriptLine line = ScriptLine::Parse("tap 'You 1/Touch' \"You 1/Touch\"");
    ASSERT_EQ(line.Arguments.size(), 2u);
    EXPECT_EQ(line.Arguments[0].Text, line.Arguments[1].Text);
    EXPECT_FALSE(line.Arguments[0].IsQuoted);
    EXPECT_TRUE(line.Arguments[1].IsQuoted);
    EXPECT_THROW(ScriptLine::Parse("tap 'You 1"), FormatError);
}

TEST_F(ScriptTest, TheNthOfWhatAPathNamesIsCountedInTheOrderOfTheScene)
{
    for (const Rect area : {Rect{600, 300, 20, 20}, Rect{700, 300, 20, 20}, Rect{2000, 300, 20, 20}})
        Screen.Shown.push_back({SceneObject::Create("Pin"), area});
    Play("tap Pin#2\nif Pin#3 tap Buy\ntap Pin#1");
    EXPECT_EQ(Heard, "710,310 710,310 610,310 610,310 ") << "the one off the screen is not counted";
    EXPECT_THAT([&] { Play("tap Pin#3"); }, testing::ThrowsMessage<ScriptError>(testing::HasSubstr("Pin#3")));
    EXPECT_THAT([&] { Play("tap Pin#0"); }, testing::ThrowsMessage<ScriptError>(testing::HasSubstr("from 1")));
}

TEST_F(ScriptTest, APathBesideATextIsTheOneInTheSmallestObjectHoldingBoth)
{
    // Two cards, each a name over a price button, in a grid that also shows the second card's name as a title.
    const Handle<Transform> grid = SceneObject::Create("Grid")->GetTransform();
    Screen.Shown.push_back({SceneObject::Create("Title", grid), {600, 100, 100, 20}, "Auburn Waves"});
    for (const auto& [name, x] : {std::pair{"Black Bun", 600.0f}, std::pair{"Auburn Waves", 700.0f}}) {
        const Handle<Transform> card = SceneObject::Create("Card", grid)->GetTransform();
        Screen.Shown.push_back({SceneObject::Create("Name", card), {x, 300, 80, 20}, name});
        Screen.Shown.push_back({SceneObject::Create("Price", card), {x, 340, 80, 20}, "320"});
    }
    Play("tap 'Price@Auburn Waves'\ntap 'Card/Price@Black Bun'");
    EXPECT_EQ(Heard, "740,350 740,350 640,350 640,350 ");
    Play("if Price@Tea tap Buy");
    EXPECT_EQ(Heard, "740,350 740,350 640,350 640,350 ") << "beside a text that shows nowhere, nothing shows";
    EXPECT_THAT([&] { Play("tap Price@"); }, testing::ThrowsMessage<ScriptError>(testing::HasSubstr("PATH@TEXT")));
}

TEST_F(ScriptTest, AConditionPlaysItsCommandOnlyWhileItsTargetShows)
{
    Play("if Outside tap Buy\nif \"Buy # now\" tap Bar/Buy\nif Nowhere expect Buy \"Sell\"");
    EXPECT_EQ(Heard, "200,610 200,610 ");
    EXPECT_THAT([&] { Play("if Buy expect Buy \"Sell\""); },
                testing::ThrowsMessage<ScriptError>(testing::HasSubstr("it reads \"Buy # now\"")));
    EXPECT_THROW(Play("if Buy"), ScriptError);
}

// What comes only at times that the customers decide, such as a shopper's question, is waited for a while, and
// something else is done when it does not come.
TEST_F(ScriptTest, AWaitWithAnElsePlaysItsCommandWhenItsTargetDoesNotCome)
{
    int before = Time::FrameCount();
    Play("wait Buy 5 else tap Bar/Buy\nwait Buy else tap Bar/Buy");
    EXPECT_EQ(Time::FrameCount(), before);
    EXPECT_EQ(Heard, "");
    before = Time::FrameCount();
    Play("wait Nowhere 1 else tap Bar/Buy");
    EXPECT_GE(Time::FrameCount() - before, 30) << "a second's wait before the tap";
    EXPECT_EQ(Heard, "200,610 200,610 ");
    EXPECT_THAT([&] { Play("wait Nowhere else expect Buy \"Sell\""); },
                testing::ThrowsMessage<ScriptError>(testing::HasSubstr("it reads \"Buy # now\"")));
    for (const char* wrong : {"wait Buy 1 2", "wait Buy 1 else", "wait Buy else"})
        EXPECT_THAT([&] { Play(wrong); }, testing::ThrowsMessage<ScriptError>(
                                              testing::HasSubstr("it takes TARGET [SECONDS] [else COMMAND...]")))
            << wrong;
}

// What the game's own draws bring about, such as a set completed by opening boxes, is done again until it shows,
// within a bound.
TEST_F(ScriptTest, AnUntilPlaysItsCommandAgainUntilItsTargetShows)
{
    int taps = 0;
    const FrameHook counter{FramePhase::Input, [&] {
                                if (Input::WasReleased(MouseButton::Left) && ++taps == 3)
                                    Screen.Shown.push_back({SceneObject::Create("Prize"), {600, 300, 20, 20}});
                            }};
    Play("until Prize 5 tap Bar/Buy");
    EXPECT_EQ(taps, 3) << "no round once it shows";
    Play("until Prize 5 tap Bar/Buy");
    EXPECT_EQ(taps, 3) << "none when it shows already";
    EXPECT_THAT([&] { Play("until Nowhere 4 tap Bar/Buy"); },
                testing::ThrowsMessage<ScriptError>(testing::HasSubstr("it did not appear in 4 rounds")));
    EXPECT_EQ(taps, 7);
    for (const char* wrong : {"until Prize 0 run 1", "until Prize 1.5 run 1", "until Prize -2 run 1"})
        EXPECT_THAT([&] { Play(wrong); },
                    testing::ThrowsMessage<ScriptError>(testing::HasSubstr("is not a count of rounds")))
            << wrong;
    for (const char* wrong : {"until Prize 3", "until Prize \"Won\" 3"})
        EXPECT_THAT([&] { Play(wrong); }, testing::ThrowsMessage<ScriptError>(
                                              testing::HasSubstr("it takes TARGET [\"TEXT\"...] ROUNDS COMMAND...")))
            << wrong;
}

// Texts in quotes after the target must all show inside it: one set's name beside its count, where another set's
// completion shows the same count in the same place.
TEST_F(ScriptTest, AnUntilWithTextsWaitsUntilTheTargetReadsThemAll)
{
    const Handle<Transform> reward = SceneObject::Create("Reward")->GetTransform();
    Screen.Shown.push_back({SceneObject::Create("Name", reward), {600, 300, 100, 20}, "Winter Gala"});
    Screen.Shown.push_back({SceneObject::Create("Count", reward), {600, 320, 100, 20}, "3 of 4 found"});
    Screen.Shown.push_back({SceneObject::Create("Elsewhere"), {600, 400, 100, 20}, "Garden Party"});
    // Each tap shows the next box's piece.
    const std::vector<std::pair<std::string, std::string>> boxes = {
        {"Winter Gala", "4 of 4 found"}, {"Garden Party", "3 of 4 found"}, {"Garden Party", "4 of 4 found"}};
    size_t taps = 0;
    const FrameHook counter{FramePhase::Input, [&] {
                                if (!Input::WasReleased(MouseButton::Left) || taps == boxes.size())
                                    return;
                                Screen.Shown[4].Text = boxes[taps].first;
                                Screen.Shown[5].Text = boxes[taps++].second;
                            }};
    EXPECT_THAT([&] { Play("until Reward \"Garden Party\" \"4 of 4 found\" 2 tap Bar/Buy"); },
                testing::ThrowsMessage<ScriptError>(
                    testing::HasSubstr("it did not read so in 2 rounds, but \"Garden Party\", \"3 of 4 found\"")));
    Play("until Reward \"Garden Party\" \"4 of 4 found\" 5 tap Bar/Buy");
    EXPECT_EQ(taps, 3U) << "neither the other set's count nor the name elsewhere ends it";
}

TEST_F(ScriptTest, TheMonkeyPressesOnlyWhatTakesTouchesAndIsNotAvoided)
{
    Play("monkey 300 Cover");
    // Under is covered, Outside off the screen and Cover avoided: every press starts on Buy.
    EXPECT_THAT(Heard, testing::HasSubstr("200,610 "));
    EXPECT_THAT(Heard, testing::HasSubstr("back "));
    EXPECT_THAT(Heard, testing::Not(testing::HasSubstr("450,100 ")));
    EXPECT_THAT(Heard, testing::Not(testing::HasSubstr("425,25 ")));

    Screen.Shown.clear();
    EXPECT_THAT([&] { Play("monkey 300"); },
                testing::ThrowsMessage<ScriptError>(testing::HasSubstr("a dead end after")));
}

TEST_F(ScriptTest, FailuresNameTheirLine)
{
    const std::pair<const char*, const char*> failures[] = {
        {"tap Under", "covered by Cover"},
        {"tap Outside", "not visible"},
        {"tap uy", "not visible"},
        {"tap 5000,1", "off the screen"},
        {"wait Nothing 1", "did not appear"},
        {"gone Buy 1", "still visible"},
        {"expect Buy Sell", "reads \"Buy # now\""},
        {"jump", "unknown command"},
        {"monkey 2.5", "not a count of moves"},
        {"strip walk.png 0 1", "not a count of frames"},
        {"strip walk.png 2", "FILE COUNT SECONDS"},
        {"hold Buy", "TARGET SECONDS"},
        {"run soon", "not a number"},
        {"tap \"open", "quote"},
        {"include missing.play", "missing.play"},
        {"size 32x32", "not a size from 64 to 8192"},
        {"size wide", "not a size"},
    };
    for (const auto& [line, complaint] : failures)
        EXPECT_THAT([&] { Play(fmt::format("run 0\n{}", line)); },
                    testing::ThrowsMessage<ScriptError>(
                        testing::AllOf(testing::HasSubstr(":2: "), testing::HasSubstr(complaint))));
    EXPECT_EQ(Heard, "");
}

TEST_F(ScriptTest, ClicksQuickerThanAFrameAreAllSeenWhereTheyHappened)
{
    for (const float x : {10, 20}) {
        Input::Post(InputEvent::MouseMove{{x, 5}});
        Input::Post(InputEvent::MousePress{MouseButton::Left, true});
        Input::Post(InputEvent::MousePress{MouseButton::Left, false});
    }
    RunFrames(4);
    EXPECT_EQ(Heard, "10,5 10,5 20,5 20,5 ");
}

}
