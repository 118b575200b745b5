#include "ui/framework/widgets/AnimatedReward.h"
#include "engine/Screen.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/drawing/Stage.h"
#include "support/game/ScreenTest.h"

namespace {

class AnimatedRewardTest : public ScreenTest {
protected:
    void SetUp() override
    {
        Spawn(R"(<UiRoot><Box id="Reward" class="AnimatedReward">
            <Label id="CoinsLabel" active="false"/><Label id="GemsLabel" active="false"/>
            <Label id="XpLabel" active="false"/><Label id="TipsLabel" active="false"/></Box></UiRoot>)");
        Reward = Scene::FindFirst<AnimatedReward>();
    }

    Handle<AnimatedReward> Reward;
};

/// Where the label is drawn, in pixels; none while it is not drawn.
Rect DrawnArea(const Handle<Ui::Label>& label)
{
    for (const Ui::StageItem& item : Ui::Stage::Get().Items())
        if (item.Owner == label->GetObject().Get() && item.Area)
            return item.Actual.ToScreen(item.Area->LocalRect());
    return {};
}

TEST_F(AnimatedRewardTest, AmountsAreSignedAndOnlyTheLastCallbackRuns)
{
    for (const auto& [amount, currency, text] :
         std::vector<std::tuple<int, std::string, std::string>>{{25, "cash", "+25 cash"},
                                                                {-10, "gems", "-10 gems"},
                                                                {0, "exp", "+0 exp"},
                                                                {3, "cash bonus", "+3 cash bonus"}})
        EXPECT_EQ(AnimatedReward::AmountText(amount, currency), text);

    std::string ended;
    Reward->ShowMoneyAnimation(25, "cash", [&] { ended += "money"; });
    RunSeconds(0.3);
    EXPECT_EQ(TextOf("CoinsLabel"), "+25 cash");
    Reward->ShowGemAnimation(2, "gems", [&] { ended += "gems"; });
    RunSeconds(2);
    EXPECT_EQ(ended, "gems");
    EXPECT_FALSE(IsVisible("GemsLabel"));
}

// Over a piece at the top of the screen or by its side, what it earned rises whole on the screen, by a margin, as
// a price paid for a rack put at the back of the boutique did not: the labels start lower or further in, together,
// and those of a piece in the middle rise from their own places.
TEST_F(AnimatedRewardTest, WhatRisesStaysWholeOnTheScreenAndTheLabelsKeepTheirOrder)
{
    Spawn(R"(<UiRoot><Box id="Places" anchor="fill">
        <Box id="Top" anchor="top" size="0" y="-4">
          <AnimatedReward coinsLabel="TopCoins" gemsLabel="TopCoins" xpLabel="TopXp" tipsLabel="TopXp"/>
          <Box size="0"><Label id="TopCoins" style="display" active="false"/></Box>
          <Box size="0" y="-40"><Label id="TopXp" style="display" active="false"/></Box></Box>
        <Box id="Side" anchor="right" size="0" x="-10">
          <AnimatedReward coinsLabel="SideCoins" gemsLabel="SideCoins" xpLabel="SideCoins" tipsLabel="SideCoins"/>
          <Box size="0"><Label id="SideCoins" style="display" active="false"/></Box></Box>
        <Box id="Middle" anchor="center" size="0">
          <AnimatedReward coinsLabel="MiddleCoins" gemsLabel="MiddleCoins" xpLabel="MiddleCoins"
                          tipsLabel="MiddleCoins"/>
          <Box size="0"><Label id="MiddleCoins" style="display" active="false"/></Box></Box></Box></UiRoot>)");
    const auto reward = [](const std::string& name) { return Scene::Find(name)->GetComponent<AnimatedReward>(); };
    const auto top = reward("Top"), side = reward("Side"), middle = reward("Middle");
    RunFrames(2);
    const Vector3 middlePlaced = middle->GetTransform()->LocalPosition();
    top->ShowMoneyAnimation(-100, "cash", {});
    top->ShowExpAnimation(3, {});
    side->ShowMoneyAnimation(-1250, "cash", {});
    middle->ShowMoneyAnimation(5, "cash", {});
    // At the top of the rise.
    RunSeconds(1.1);
    Shot("reward-kept-on-screen");
    const Rect screen = Screen::Area();
    for (const auto& label : {top->CoinsLabel, top->XpLabel, side->CoinsLabel, middle->CoinsLabel}) {
        SCOPED_TRACE(label->Text());
        const Rect drawn = DrawnArea(label);
        ASSERT_GT(drawn.Width, 0);
        EXPECT_LE(drawn.YMax(), screen.YMax() - 11);
        EXPECT_LE(drawn.XMax(), screen.XMax() - 11);
        EXPECT_GE(drawn.X, 11);
    }
    EXPECT_GT(DrawnArea(top->CoinsLabel).Center().Y, DrawnArea(top->XpLabel).Center().Y + 20)
        << "the experience stays under the coins";
    EXPECT_EQ(middle->GetTransform()->LocalPosition(), middlePlaced) << "with room, it rises where it stands";
}

}
