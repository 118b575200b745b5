/*
 * Opens the quest's gem popup, the self-closing gem note and the stash and fund panels on a test
 * screen, then checks text and visibility by node name. The tests put up a backdrop first, open a
 * view and let frames run before reading it. No catalogue is loaded here.
 */
#include "engine/Screen.h"
#include "engine/scene/Scene.h"
#include "features/seasonpass/AddStashGemView.h"
#include "features/seasonpass/CollectStashGemView.h"
#include "features/seasonpass/EventGrowthFundView.h"
#include "features/seasonpass/GrowthFundService.h"
#include "features/seasonpass/StylishStashView.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/light/UIViewController.h"

using StashPopupTest = ScreenTest;

TEST_F(StashPopupTest, AQuestsGemsShowInTheStashPopupUntilItIsClosed)
{
    ShowBackdrop();
    newframework::UIViewController::Instance()->LoadView<CollectStashGemView, CollectStashGemViewModel>(
        [](const auto&, const auto& popup) { popup->Init(StylishStashService::StylishStashTransactionPlace::Quest); });
    RunFrames(15);
    EXPECT_EQ(TextOf("AddGemText"), "+ " + std::to_string(New<StylishStashAsset>()->DefaultQuestGemEarned))
        << "without a catalogue, the default earning";
    Shot("stash-gem-popup");
    Tap("CloseBtn");
    Settle();
    EXPECT_FALSE(IsVisible("AddGemText"));
}

TEST_F(StashPopupTest, TheNoteOfGemsFromOutsideClosesByItselfAtItsEleventhTick)
{
    ShowBackdrop();
    AddStashGemView::Show();
    RunFrames(15);
    EXPECT_EQ(TextOf("CurrentGemText"), std::to_string(StylishStashService::Instance()->StashGem()));
    // The same note stays open through the resizes; the two frames let its layout follow before
    // the shot.
    for (const auto& [width, height, name] :
         {std::tuple{1280, 720, "stash-note"}, {1024, 768, "stash-note-4x3"}, {1680, 720, "stash-note-21x9"}}) {
        Screen::SetSize(width, height);
        RunFrames(2);
        Shot(name);
    }
    Screen::SetSize(1280, 720);
    // At a tick a second, 9.5 s stops short of the eleventh tick, and the 2 s below pass it.
    RunSeconds(9.5);
    EXPECT_TRUE(IsVisible("CurrentGemText")) << "ten ticks and it is still there";
    RunSeconds(2);
    Settle();
    EXPECT_FALSE(IsVisible("CurrentGemText"));
}

TEST_F(StashPopupTest, TheStashAndTheFundOpenNothingBeforeTheyHaveSomethingToShow)
{
    ShowBackdrop();
    ASSERT_FALSE(StylishStashService::Instance()->GetCurrentStylishStash());
    StylishStashView::Show();
    ASSERT_FALSE(GrowthFundService::Instance()->initialized);
    EventGrowthFundView::Show();
    RunFrames(15);
    // An empty handle is what the search gives when the scene holds no such view.
    EXPECT_EQ(Scene::FindFirst<StylishStashView>(), Handle<StylishStashView>());
    EXPECT_EQ(Scene::FindFirst<EventGrowthFundView>(), Handle<EventGrowthFundView>());
}
