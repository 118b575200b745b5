#include "controller/GameController.h"
#include "data/user/UserData.h"
#include "engine/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/script/TargetQuery.h"
#include "features/orders/SlotPanelViewModel.h"
#include "net/NetworkManager.h"
#include "player/UserDataService.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"

#include <gtest/gtest.h>

namespace {

/// The order slots of the first boutique, all six of a player of level 14, in their column at the left edge.
class SlotBarTest : public ScreenTest, public StarterDataTest {
protected:
    void SetUp() override
    {
        StarterDataTest::SetUp();
        StartPlayer();
        Player()->UserLevel = 14;
        Data->CreateUserSlotsByLevel();
        const auto game = SceneObject::Create("Game");
        game->AddComponent<newframework::NetworkManager>();
        Game = game->AddComponent<GameController>();
        Game->UserDataService = Data;
        Game->CurrentBoutiqueId = 1;
        ShowBackdrop();
    }

    void TearDown() override
    {
        Screen::SetSize(1280, 720);
        StarterDataTest::TearDown();
    }

    /// The part of each slot's card that shows, in screen pixels.
    static std::vector<Rect> ShownCards()
    {
        std::vector<Rect> cards;
        for (const auto& target : TargetQuery::Visible()) {
            const auto path = TargetQuery::PathOf(*target.Owner);
            const auto cell = path.rfind("/CollectionView/");
            if (cell != std::string::npos && path.find('/', cell + 16) == std::string::npos)
                cards.push_back(target.Area);
        }
        return cards;
    }

    Handle<GameController> Game;
};

}

// The column scrolls when the slots outnumber its height, and stops at a card's edge: a sliver of the next card would
// show as a stray strip over the quest button.
TEST_F(SlotBarTest, TheColumnShowsWholeCardsAtEveryShapeOfWindow)
{
    ASSERT_EQ(Data->GetSlotListByBoutiqueId(1).size(), 6u);
    Show<SlotPanelViewModel>();
    for (const auto& [width, height, whole, name] :
         {std::tuple{1280, 720, 4u, "slot-bar"}, {1024, 768, 6u, "slot-bar-4x3"}, {1680, 720, 4u, "slot-bar-21x9"}}) {
        SCOPED_TRACE(name);
        Screen::SetSize(width, height);
        RunFrames(3);
        Shot(name);
        const auto cards = ShownCards();
        ASSERT_FALSE(cards.empty());
        const float full = cards.front().Height;
        for (const Rect& card : cards)
            EXPECT_NEAR(card.Height, full, 1) << "a card cut by the column's edge, at y " << card.Y;
        EXPECT_EQ(cards.size(), whole);
    }
}
