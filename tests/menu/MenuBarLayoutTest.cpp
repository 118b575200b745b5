#include "engine/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/RectTransform.h"
#include "support/game/ScreenTest.h"

#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <map>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

/// The holders of the buttons of the events and offers beside the top right buttons, in the order that the template
/// gives them; each holds its button first.
constexpr std::array Buttons{"GrowthFundIndicator",
                             "StylishStashIndicator",
                             "SeasonPassIndicator",
                             "EndlessTreasureIndicator",
                             "DailySpecial",
                             "ChicChoiceIndicator",
                             "AdsOffer",
                             "SpecialDealIndicator"};
/// The first four are the events' and stand in the column beside the top right buttons.
constexpr std::size_t EventCount = 4;
constexpr std::size_t Fund = 0;
constexpr std::size_t Treasures = 3;
/// Which of them draw their disc as their first child, inside a button that may be larger.
constexpr std::array<bool, Buttons.size()> DiscInside{true, false, false, false, true, false, true, true};

struct Place {
    float X = 0;
    float Y = 0;
    bool operator==(const Place&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Place& place) { return out << place.X << "," << place.Y; }
};

/// The shipped bar of the main menu's events and offers, with every button hidden, between the status bar and the row
/// of the buttons of the five screens, as on the main screen.
class MenuBarLayoutTest : public ScreenTest {
protected:
    void SetUp() override
    {
        const auto root = Scene::Find("UI Root (UI)");
        ASSERT_TRUE(root);
        Menu = Spawn(R"(<Box anchor="fill">
                          <Include template="Views/UI/StatusBarView"/>
                          <Include template="Views/UI/EventIndicatorBar"/>
                          <Include template="Views/UI/TabButtons"/>
                        </Box>)",
                     root->GetTransform());
        // The club's chat, which the main screen keeps out of sight until it is opened.
        Find("ChatContainer")->GetObject()->SetActive(false);
        for (const char* name : Buttons) {
            const auto holder = Find(name);
            ASSERT_TRUE(holder && holder->ChildCount() > 0) << name;
            Objects.push_back(holder->Child(0)->GetObject());
        }
        // Without a main menu, the offers' buttons put themselves away in their first frame.
        RunFrames(1);
        for (const char* offer : {"DailySpecial", "AdsOffer"})
            Find(offer)->GetObject()->SetActive(true);
    }

    Handle<Transform> Find(std::string_view name) const { return Menu->GetTransform()->FindDescendant(name); }

    /// Shows the buttons of the set and hides the others, and gives where each shown one is: the middle of its top
    /// edge, from the top left.
    std::map<std::size_t, Place> Show(std::bitset<Buttons.size()> shown)
    {
        for (std::size_t index = 0; index < Buttons.size(); ++index)
            Objects[index]->SetActive(shown[index]);
        RunFrames(1);
        std::map<std::size_t, Place> places;
        for (std::size_t index = 0; index < Buttons.size(); ++index) {
            if (!shown[index])
                continue;
            // Its holder in the bar, which no pulse of the button scales.
            const Ui::RectTransform& area =
                *Ui::RectTransform::Of(*Objects[index]->GetTransform()->Parent()->GetObject());
            const Vector2 top = area.LocalToScreenPoint({area.LocalRect().Center().X, area.LocalRect().YMax()});
            places[index] = {std::round(top.X), std::round(Screen::Size().Y - top.Y)};
        }
        return places;
    }

    /// A second endless treasure on show, under the first; its button is given.
    Handle<SceneObject> AddSecondTreasure()
    {
        const auto treasure = Objects[Treasures];
        const auto second = Instantiate(treasure, treasure->GetTransform()->Parent());
        second->SetActive(true);
        return second;
    }

    /// The shown buttons from the top of each column down, the events' first, each with its place in `Buttons`: the
    /// endless treasures' once for each treasure on show.
    std::vector<std::pair<std::size_t, Handle<Transform>>> ShownButtons() const
    {
        std::vector<std::pair<std::size_t, Handle<Transform>>> shown;
        for (std::size_t index = 0; index < Buttons.size(); ++index) {
            const auto holder = Objects[index]->GetTransform()->Parent();
            for (int child = 0; child < holder->ChildCount(); ++child)
                if (holder->Child(child)->GetObject()->IsActiveInHierarchy() && (child == 0 || index == Treasures))
                    shown.emplace_back(index, holder->Child(child));
        }
        return shown;
    }

    Handle<SceneObject> Menu;
    /// The buttons, in the order of `Buttons`; the endless treasures' stands for one treasure on show.
    std::vector<Handle<SceneObject>> Objects;
};

/// Where a widget stands on the screen, from the top left.
Rect ScreenRect(const Handle<Transform>& transform)
{
    const Ui::RectTransform& area = *Ui::RectTransform::Of(*transform->GetObject());
    const Rect local = area.LocalRect();
    const Vector2 low = area.LocalToScreenPoint({local.X, local.Y});
    const Vector2 high = area.LocalToScreenPoint({local.XMax(), local.YMax()});
    return {std::round(low.X), std::round(Screen::Size().Y - high.Y), std::round(high.X - low.X),
            std::round(high.Y - low.Y)};
}

/// Where a widget stands with all that it shows, the time, tag or balloon that hangs under a button too.
Rect Footprint(const Handle<Transform>& transform)
{
    Rect all = ScreenRect(transform);
    for (int index = 0; index < transform->ChildCount(); ++index) {
        const auto child = transform->Child(index);
        if (child->GetObject()->IsActiveInHierarchy() && Ui::RectTransform::Of(*child->GetObject()))
            all = all.Union(Footprint(child));
    }
    return all;
}

/// The round that a button shows: the button itself, or for those that draw it inside a larger button, its first child.
Handle<Transform> Disc(std::size_t index, const Handle<Transform>& button)
{
    return DiscInside[index] ? button->Child(0) : button;
}

Handle<Transform> Disc(const std::pair<std::size_t, Handle<Transform>>& button)
{
    return Disc(button.first, button.second);
}

// The status bar's background, opaque in the contests' layout, is a strip along the whole top edge at every shape of
// window: laid out by its anchor alone, it had no width and the contests showed the boutique behind their counters.
TEST_F(MenuBarLayoutTest, TheStatusBarsBackgroundRunsAlongTheWholeTopEdge)
{
    for (const auto [width, height] : {std::pair{1280, 720}, {1024, 768}, {2560, 1080}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        Screen::SetSize(width, height);
        RunFrames(2);
        const Rect strip = ScreenRect(Find("StatusBarContainer")->FindDescendant("Background"));
        EXPECT_NEAR(strip.X, 0, 1);
        EXPECT_EQ(strip.Y, 0);
        EXPECT_NEAR(strip.Width, width, 1);
        EXPECT_GE(strip.Height, 44);
    }
}

// Whatever else shows, a button that comes or goes moves no other button out of its column or past another: the buttons
// of the other column and those above it in its own stay where they are, and those below it move up or down together.
// The events fill the column beside the top right buttons and the offers the one beside that, at every shape of window.
TEST_F(MenuBarLayoutTest, AButtonThatComesOrGoesMovesOnlyThoseBelowItInItsColumn)
{
    for (const auto [width, height] : {std::pair{1280, 720}, {1024, 768}, {1920, 1080}}) {
        Screen::SetSize(width, height);
        RunFrames(2);
        const auto all = Show(std::bitset<Buttons.size()>().set());
        ASSERT_EQ(all.size(), Buttons.size());
        for (std::size_t index = 1; index < Buttons.size(); ++index) {
            SCOPED_TRACE(fmt::format("{}x{}, {}", width, height, Buttons[index]));
            const bool sameColumn = (index < EventCount) == (index - 1 < EventCount);
            if (sameColumn) {
                EXPECT_EQ(all.at(index).X, all.at(index - 1).X) << "beside " << Buttons[index - 1];
                EXPECT_GT(all.at(index).Y, all.at(index - 1).Y) << "under " << Buttons[index - 1];
            } else {
                EXPECT_LT(all.at(index).X, all.at(index - 1).X) << "left of the events";
            }
        }

        for (unsigned long others = 0; others < (1UL << Buttons.size()); ++others) {
            const std::bitset<Buttons.size()> without(others);
            for (std::size_t comer = 0; comer < Buttons.size(); ++comer) {
                if (without[comer])
                    continue;
                const auto before = Show(without);
                const auto after = Show(std::bitset<Buttons.size()>(without).set(comer));
                EXPECT_EQ(after.at(comer).X, all.at(comer).X) << Buttons[comer] << " stands in its own column";
                std::optional<float> shift;
                for (const auto& [index, place] : before) {
                    SCOPED_TRACE(fmt::format("{}x{}, {} beside {} of {}", width, height, Buttons[comer], Buttons[index],
                                             without.to_string()));
                    const Place moved = after.at(index);
                    const bool below = index > comer && (index < EventCount) == (comer < EventCount);
                    EXPECT_EQ(moved.X, place.X);
                    if (!below) {
                        EXPECT_EQ(moved.Y, place.Y);
                        continue;
                    }
                    EXPECT_GT(moved.Y, place.Y);
                    if (shift)
                        EXPECT_NEAR(moved.Y - place.Y, *shift, 1) << "all below it move together, to the pixel";
                    shift = moved.Y - place.Y;
                }
                if (HasFailure())
                    return;
            }
        }
    }
}

// The fund's balloon, which comes with every level, hangs in the room that its button keeps under it: no button moves
// for it, and it covers none of those below, at every shape of window.
TEST_F(MenuBarLayoutTest, TheFundsBalloonMovesAndCoversNoButton)
{
    const auto balloon = Find("GrowthFundBadge");
    ASSERT_TRUE(balloon);
    const auto text = balloon->FindDescendant("BalloonText");
    ASSERT_TRUE(text);
    for (const auto [width, height] : {std::pair{1280, 720}, {1024, 768}, {1920, 1080}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        Screen::SetSize(width, height);
        RunFrames(2);
        balloon->GetObject()->SetActive(false);
        const auto all = Show(std::bitset<Buttons.size()>().set());
        balloon->GetObject()->SetActive(true);
        // The longer of the balloon's two texts.
        text->GetComponent<Ui::Label>()->SetText("Collect your Reward");
        EXPECT_EQ(Show(std::bitset<Buttons.size()>().set()), all);

        const Rect hangs = ScreenRect(balloon->Child(0));
        const Rect disc = ScreenRect(Objects[Fund]->GetTransform()->Child(0));
        EXPECT_GT(hangs.YMax(), disc.YMax()) << "under the fund's disc";
        // The screen's pixels to the canvas's, by the fund's disc, 56 across.
        const float scale = disc.Height / 56;
        EXPECT_GE(ScreenRect(text).Height, 40 * scale - 1) << "two lines";
        // Each edge rounds to the pixel apart.
        const Rect below = ScreenRect(Objects[Fund + 1]->GetTransform());
        EXPECT_LE(hangs.YMax() + 4 * scale, below.Y + 1) << "clear of the stash's button under it";
        EXPECT_LE(hangs.Width, 104 * scale + 1) << "no wider than a column and what the offers' times leave";
        if (HasFailure())
            return;
    }
    Shot("menu-bar-balloon");
}

// Every button stands as far under the one above it as the others do, disc to disc, in both columns and at every shape
// of window: what hangs under a button lies in the gap, which no button widens for its own.
TEST_F(MenuBarLayoutTest, TheGapsBetweenTheButtonsAreEven)
{
    AddSecondTreasure();
    for (const auto [width, height] : {std::pair{1280, 720}, {1024, 768}, {1920, 1080}}) {
        Screen::SetSize(width, height);
        RunFrames(2);
        Show(std::bitset<Buttons.size()>().set());
        const auto buttons = ShownButtons();
        std::optional<float> gap;
        for (std::size_t at = 1; at < buttons.size(); ++at) {
            const auto& [index, button] = buttons[at];
            if ((index < EventCount) != (buttons[at - 1].first < EventCount))
                continue;
            SCOPED_TRACE(
                fmt::format("{}x{}, {} under {}", width, height, Buttons[index], Buttons[buttons[at - 1].first]));
            const float between = ScreenRect(Disc(index, button)).Y - ScreenRect(Disc(buttons[at - 1])).YMax();
            if (!gap)
                gap = between;
            EXPECT_NEAR(between, *gap, 1);
        }
        if (HasFailure())
            return;
    }
}

// The times that hang under the buttons in white pills read alike, at the text's smallest size: the season's had been
// left smaller than the others, in a narrower pill.
TEST_F(MenuBarLayoutTest, TheTimesUnderTheButtonsReadAlike)
{
    Show(std::bitset<Buttons.size()>().set());
    for (const auto& [holder, label] : {std::pair{"SeasonPassIndicator", "RemainingTimeLabel"},
                                        {"SpecialDealIndicator", "RemainingTimeLabel"},
                                        {"DailySpecial", "DailySpecialTimerLabel"},
                                        {"AdsOffer", "AdsOfferTimerLabel"}}) {
        SCOPED_TRACE(holder);
        const auto time = Find(holder)->FindDescendant(label);
        ASSERT_TRUE(time);
        time->GetComponent<Ui::Label>()->SetText("29d13h");
        EXPECT_EQ(time->GetComponent<Ui::Label>()->FontSize(), 16);
        RunFrames(1);
        EXPECT_EQ(ScreenRect(time->Parent()).Height,
                  ScreenRect(Find("DailySpecial")->FindDescendant("DailySpecialTimerLabel")->Parent()).Height);
    }
    Shot("menu-bar-times");
}

// The buttons make one grid with the status bar's side buttons over them: the mystery box stands over the events'
// column and the deal album over the offers', and the two columns' buttons stand side by side, row by row, at every
// shape of window.
TEST_F(MenuBarLayoutTest, TheButtonsStandInOneGrid)
{
    for (const char* name : {"DealCollectorBtn", "MysteryBtn"})
        Find(name)->GetObject()->SetActive(true);
    for (const auto [width, height] : {std::pair{1280, 720}, {1024, 768}, {1920, 1080}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        Screen::SetSize(width, height);
        RunFrames(2);
        Show(std::bitset<Buttons.size()>().set());
        std::vector<Rect> events, offers;
        for (const auto& button : ShownButtons())
            (button.first < EventCount ? events : offers).push_back(ScreenRect(Disc(button)));
        ASSERT_EQ(events.size(), offers.size());
        for (std::size_t row = 0; row < events.size(); ++row)
            EXPECT_NEAR(events[row].Center().Y, offers[row].Center().Y, 1) << "row " << row;
        EXPECT_NEAR(ScreenRect(Find("MysteryBtn")).Center().X, events.front().Center().X, 1);
        EXPECT_NEAR(ScreenRect(Find("DealCollectorBtn")).Center().X, offers.front().Center().X, 1);
        if (HasFailure())
            return;
    }
}

// The most buttons that the bar shows, two endless treasures among them, keep to their own columns at every shape of
// window, 720 high too: none moves past another column, over another's time or off the screen, nor under the status
// bar's buttons or the row of the buttons of the five screens. The second treasure moves no other button.
TEST_F(MenuBarLayoutTest, TwoTreasuresKeepToTheEventsColumnBetweenTheBars)
{
    for (const char* name : {"ShareBoutiqueBtn", "SocialBtn", "DealCollectorBtn", "MysteryBtn", "MapButton",
                             "ContestButton", "GrowthFundBadge"})
        Find(name)->GetObject()->SetActive(true);
    // The longest texts that hang under the buttons.
    for (const auto& [holder, label, text] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"GrowthFundIndicator", "BalloonText", "Collect your Reward"},
             {"StylishStashIndicator", "CurrentGemLabel", "600"},
             {"SeasonPassIndicator", "RemainingTimeLabel", "23h59m"},
             {"EndlessTreasureIndicator", "TreasureTime", "Ending"},
             {"DailySpecial", "DailySpecialTimerLabel", "23h59m"},
             {"ChicChoiceIndicator", "RemainTime", "23h59m"},
             {"AdsOffer", "AdsOfferTimerLabel", "59m59s"},
             {"SpecialDealIndicator", "RemainingTimeLabel", "23h59m"}})
        Find(holder)->FindDescendant(label)->GetComponent<Ui::Label>()->SetText(text);
    const auto second = AddSecondTreasure();
    for (const auto [width, height] : {std::pair{1280, 720}, {1024, 768}, {1920, 1080}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        Screen::SetSize(width, height);
        RunFrames(2);
        second->SetActive(false);
        const auto one = Show(std::bitset<Buttons.size()>().set());
        second->SetActive(true);
        EXPECT_EQ(Show(std::bitset<Buttons.size()>().set()), one);

        const float events = ScreenRect(Disc(Fund, Objects[Fund]->GetTransform())).Center().X;
        const float over = std::max(ScreenRect(Find("SideButtons")).YMax(), ScreenRect(Find("TopRightTable")).YMax());
        const float under = ScreenRect(Find("MapButton")->Parent()).Y;
        const auto buttons = ShownButtons();
        ASSERT_EQ(buttons.size(), Buttons.size() + 1);
        for (std::size_t at = 0; at < buttons.size(); ++at) {
            const auto& [index, button] = buttons[at];
            SCOPED_TRACE(fmt::format("{} ({})", Buttons[index], at));
            if (index == Treasures)
                EXPECT_NEAR(ScreenRect(button).Center().X, events, 1) << "in the events' column";
            const Rect shows = Footprint(button);
            EXPECT_GE(shows.X, 0);
            EXPECT_LE(shows.XMax(), Screen::Size().X);
            EXPECT_GE(shows.Y, over) << "under the status bar";
            EXPECT_LE(shows.YMax(), under) << "over the buttons of the five screens";
            for (std::size_t other = 0; other < at; ++other)
                EXPECT_FALSE(shows.Overlaps(Footprint(buttons[other].second)))
                    << "over " << Buttons[buttons[other].first] << " (" << other << ")";
        }
        if (HasFailure())
            return;
        Shot(fmt::format("menu-bar-most-{}x{}", width, height));
    }
}

/// The names of the buttons of the five screens, in the order of the template, and the levels that bring them.
constexpr std::array<std::pair<const char*, int>, 5> TabButtons{
    {{"MapButton", 7}, {"ContestButton", 5}, {"OrderButton", 1}, {"DecorateButton", 1}, {"DressupButton", 1}}};

/// The shipped row of the buttons of the five screens, over the whole screen.
class TabButtonsLayoutTest : public ScreenTest {
protected:
    void SetUp() override
    {
        const auto root = Scene::Find("UI Root (UI)");
        ASSERT_TRUE(root);
        Row = Spawn(R"(<Box anchor="fill"><Include template="Views/UI/TabButtons"/></Box>)", root->GetTransform());
        for (const auto& [name, level] : TabButtons) {
            const auto button = Row->GetTransform()->FindDescendant(name);
            ASSERT_TRUE(button) << name;
            Objects.push_back(button->GetObject());
        }
    }

    /// Shows the buttons that a player of the level has, and gives where each stands.
    std::map<std::string, Rect> ShowAt(int level)
    {
        for (std::size_t index = 0; index < TabButtons.size(); ++index)
            Objects[index]->SetActive(level >= TabButtons[index].second);
        RunFrames(1);
        std::map<std::string, Rect> places;
        for (std::size_t index = 0; index < TabButtons.size(); ++index)
            if (Objects[index]->IsActiveSelf())
                places[TabButtons[index].first] = ScreenRect(Objects[index]->GetTransform());
        return places;
    }

    Handle<SceneObject> Row;
    std::vector<Handle<SceneObject>> Objects;
};

// Order, Decorate and Dress up, which a player has from the start, keep their places as the contest comes at level 5
// and the map at level 7, and the contest keeps its place as the map comes: at every shape of window, each on the
// screen, none over another.
TEST_F(TabButtonsLayoutTest, NoButtonMovesAsTheLevelsBringTheOthers)
{
    for (const auto [width, height] : {std::pair{1280, 720}, {1024, 768}, {1920, 1080}}) {
        Screen::SetSize(width, height);
        RunFrames(2);
        const auto all = ShowAt(7);
        ASSERT_EQ(all.size(), TabButtons.size());
        for (const int level : {1, 4, 5, 6}) {
            SCOPED_TRACE(fmt::format("{}x{} at level {}", width, height, level));
            const auto places = ShowAt(level);
            EXPECT_EQ(places.size(), level >= 5 ? 4U : 3U);
            for (const auto& [name, place] : places)
                EXPECT_EQ(place, all.at(name)) << name;
        }
        for (std::size_t index = 0; index < TabButtons.size(); ++index) {
            SCOPED_TRACE(fmt::format("{}x{}, {}", width, height, TabButtons[index].first));
            const Rect& place = all.at(TabButtons[index].first);
            EXPECT_GE(place.X, 0);
            EXPECT_LE(place.XMax(), Screen::Size().X);
            EXPECT_LE(place.YMax(), Screen::Size().Y);
            if (index > 0)
                EXPECT_GT(place.X, all.at(TabButtons[index - 1].first).XMax()) << "right of the one before";
        }
        if (HasFailure())
            return;
        ShowAt(7);
        Shot(fmt::format("tab-buttons-{}x{}", width, height));
    }
}

}
