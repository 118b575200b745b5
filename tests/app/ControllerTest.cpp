#include "controller/GameController.h"
#include "engine/scene/SceneObject.h"
#include "features/events/ChicChoiceDetailView.h"
#include "features/quests/QuestService.h"
#include "features/seasonpass/EventGrowthFundView.h"
#include "features/seasonpass/SeasonPassPopups.h"
#include "features/seasonpass/SeasonPassUI.h"
#include "features/settings/AlertView.h"
#include "features/settings/BubbleAlertView.h"
#include "features/store/BoosterRewardView.h"
#include "net/NetworkManager.h"
#include "support/game/PlayerDataTest.h"
#include "ui/framework/light/LoadingView.h"
#include "ui/framework/light/UIViewController.h"

namespace {

class ControllerTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        const auto game = SceneObject::Create("Game");
        game->AddComponent<newframework::NetworkManager>();
        Game = game->AddComponent<GameController>();
        Game->UserDataService = Data;
    }

    Handle<GameController> Game;
};

// The season pass's and the growth fund's panels lie on the overlay, under an alert, a bubble, a booster's reward or
// the loading sign, which lie on top of everything.
TEST_F(ControllerTest, TheEventsPanelsLieUnderTheAlertsAndTheLoadingSign)
{
    const auto views = newframework::UIViewController::Instance();
    const std::pair<const std::type_info*, bool> cases[] = {
        {&typeid(SeasonPass::SeasonPassUI), true},
        {&typeid(SeasonPass::SeasonPassClaimRewardUI), true},
        {&typeid(SeasonPass::SeasonPassNewTierUI), true},
        {&typeid(SeasonPass::SeasonNewUI), true},
        {&typeid(EventGrowthFundNewTierView), true},
        {&typeid(EventGrowthFundHowToPlayUIView), true},
        {&typeid(ChicChoiceDetailView), true},
        {&typeid(AlertView), false},
        {&typeid(BubbleAlertView), false},
        {&typeid(BoosterRewardView), false},
        {&typeid(LoadingView), false},
    };
    for (const auto& [type, isOverlay] : cases)
        EXPECT_EQ(views->IsUIOverlayLayer(*type), isOverlay) << TypeName(*type);
}

// The main thread, which makes the quest service, is never kept waiting for it: before the start-up has made it, the
// answer is none.
TEST_F(ControllerTest, TheMainThreadReadsTheQuestServiceWithoutWaiting)
{
    EXPECT_FALSE(Game->QuestService());
    const auto quests = New<Korrin::Services::QuestService>(Data);
    Game->SetQuestService(quests);
    EXPECT_EQ(Game->QuestService(), quests);
}

}
