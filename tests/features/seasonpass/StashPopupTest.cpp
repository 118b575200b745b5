#include "features/seasonpass/CollectStashGemView.h"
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
