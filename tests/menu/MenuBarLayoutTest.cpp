#include "engine/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/RectTransform.h"
#include "support/game/ScreenTest.h"

#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <map>

namespace {

/// The holders of the buttons of the events and offers beside the top right buttons, in the order that the template
/// gives them; each holds its button first.
constexpr std::array Buttons{"StylishStashIndicator",
                             "SeasonPassIndicator",
                             "EndlessTreasureIndicator",
                             "GrowthFundIndicator",
                             "DailySpecial",
                             "ChicChoiceIndicator",
                             "AdsOffer",
                             "SpecialDealIndicator"};
/// The first four are the events' and stand in the column beside the top right buttons.
constexpr std::size_t EventCount = 4;

struct Place {
    float X = 0;
    float Y = 0;
    bool operator==(const Place&) const = default;
};

/// The shipped bar of the main menu's events and offers, over the whole screen, with every button hidden.
class MenuBarLayoutTest : public ScreenTest {
protected:
    void SetUp() override
    {
        const auto root = Scene::Find("UI Root (UI)");
        ASSERT_TRUE(root);
        Bar =
            Spawn(R"(<Box anchor="fill"><Include template="Views/UI/EventIndicatorBar"/></Box>)", root->GetTransform());
        for (const char* name : Buttons) {
            const auto holder = Bar->GetTransform()->FindDescendant(name);
            ASSERT_TRUE(holder && holder->ChildCount() > 0) << name;
            Objects.push_back(holder->Child(0)->GetObject());
        }
        // Without a main menu, the offers' buttons put themselves away in their first frame.
        RunFrames(1);
        for (const char* offer : {"DailySpecial", "AdsOffer"})
            Bar->GetTransform()->FindDescendant(offer)->GetObject()->SetActive(true);
    }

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

    Handle<SceneObject> Bar;
    /// The buttons, in the order of `Buttons`; the endless treasures' stands for one treasure on show.
    std::vector<Handle<SceneObject>> Objects;
};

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

// The fund's balloon and a second treasure lengthen the events' column; at 720 high what no longer fits goes on past
// the offers, which stay where they were.
TEST_F(MenuBarLayoutTest, WhatTheEventsColumnCannotHoldGoesPastTheOffers)
{
    Screen::SetSize(1280, 720);
    RunFrames(2);
    const auto all = Show(std::bitset<Buttons.size()>().set());
    const auto balloon = Bar->GetTransform()->FindDescendant("GrowthFundBadge");
    ASSERT_TRUE(balloon);
    balloon->GetObject()->SetActive(true);
    EXPECT_EQ(Show(std::bitset<Buttons.size()>().set()), all) << "the fund stands last in its column";

    const auto treasure = Objects[2];
    const auto second = Instantiate(treasure, treasure->GetTransform()->Parent());
    second->SetActive(true);
    const auto longer = Show(std::bitset<Buttons.size()>().set());
    for (std::size_t index = 0; index < Buttons.size(); ++index) {
        SCOPED_TRACE(Buttons[index]);
        if (index == 3)
            EXPECT_LT(longer.at(index).X, all.at(4).X) << "the fund goes on past the offers";
        else
            EXPECT_EQ(longer.at(index), all.at(index));
    }
    Shot("menu-bar-overflow");
}

}
