#include "ui/framework/widgets/AnimatedReward.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/Label.h"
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

}
