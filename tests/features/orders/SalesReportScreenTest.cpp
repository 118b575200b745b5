#include "controller/GameController.h"
#include "engine/scene/SceneObject.h"
#include "features/orders/SalesReportPanelViewModel.h"
#include "foundation/config/UserConfigService.h"
#include "net/NetworkManager.h"
#include "runtime/time/Clock.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "world/FurnitureService.h"

#include <gtest/gtest.h>

using Korrin::Services::FurnitureService;

namespace {

/// The daily sales report over the game's own data and a saved week of sales.
class SalesReportScreenTest : public ScreenTest, public StarterDataTest {
protected:
    void SetUp() override
    {
        Clock::UseVirtual(DateTime(2030, 5, 17, 9, 0, 0));
        StarterDataTest::SetUp();
        const auto game = SceneObject::Create("Game");
        game->AddComponent<newframework::NetworkManager>();
        Game = game->AddComponent<GameController>();
        Game->UserDataService = Data;
        ShowBackdrop();
    }

    Handle<GameController> Game;
};

}

TEST_F(SalesReportScreenTest, TheReportDrawsTheDaysThatWereSaved)
{
    // Friday's report: nothing on Saturday and Tuesday, the best day on Thursday, and today's takings in boutique 1.
    const DateTime today = Clock::Now();
    const int sold[] = {0, 120, 80, 0, 260, 640, 300};
    // As the register books them: the day's total, and its split by boutique.
    for (int day = 0; day < 7; ++day) {
        const DateTime date = today.AddDays(day - 6);
        if (sold[day] == 0)
            continue;
        UserConfigService::Instance()->SetInt(
            fmt::format("user_sell_earn_{}_{}_{}", date.Month(), date.Day(), date.Year()), sold[day]);
        FurnitureService::SaveBoutiqueIncome(date, {{1, sold[day]}});
    }
    const auto report = New<SalesReportPanelViewModel>();
    report->Init();
    ViewModelBase::ShowViewModel(report);
    Settle();
    Shot("daily-sales-report");

    EXPECT_EQ(TextOf("LabelCoinsEarnedSinceGone"), "300");
    EXPECT_EQ(TextOf("IncomeLabel"), "300");
    const std::array<std::string, 7> tags{"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Today"};
    EXPECT_EQ(report->GraphTags, tags);
    EXPECT_EQ(report->GraphValues, (std::array<int, 7>{0, 120, 80, 0, 260, 640, 300}));
    EXPECT_EQ(report->GoldCrown, 5) << "Thursday is the best of the month";
    EXPECT_TRUE(IsVisible("\"640\""));
    EXPECT_TRUE(IsVisible("\"Today\""));
}
