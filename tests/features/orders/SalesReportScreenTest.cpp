#include "controller/GameController.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "features/orders/ReturningSalesReportPanelViewModel.h"
#include "features/orders/SalesReportPanelViewModel.h"
#include "features/orders/reports/SalesGraph.h"
#include "foundation/config/UserConfigService.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "net/NetworkManager.h"
#include "runtime/time/Clock.h"
#include "services/platform/QoxaGooglePlayGameServices.h"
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
    EXPECT_EQ(Scene::Find("LabelCoinsEarnedSinceGone")->GetComponent<Ui::Label>()->FontSize(), 32)
        << "the day's total is a headline figure, the size of the title";
    EXPECT_EQ(TextOf("IncomeLabel"), "300");
    const std::array<std::string, 7> tags{"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Today"};
    EXPECT_EQ(report->GraphTags, tags);
    EXPECT_EQ(report->GraphValues, (std::array<int, 7>{0, 120, 80, 0, 260, 640, 300}));
    EXPECT_EQ(report->GoldCrown, 5) << "Thursday is the best of the month";
    EXPECT_TRUE(IsVisible("\"Today\""));

    // The best day's bar leaves the crown its room; the bar that the tags call today keeps its colour.
    Play("run 1");
    const auto graph = Scene::FindFirst<SalesGraph>();
    ASSERT_TRUE(graph);
    const auto& bars = graph->SalesGraphBars;
    ASSERT_EQ(bars.size(), 7u);
    EXPECT_FLOAT_EQ(bars[5]->ImageBar->Area().Height(), graph->FullHeight - graph->ReservedSpaceForCrown);
    EXPECT_EQ(graph->ReservedSpaceForCrown, 30);
    EXPECT_FLOAT_EQ(bars[1]->ImageBar->Area().Height(), 37) << "120 of 640 of a room of 200, truncated";
    EXPECT_FLOAT_EQ(bars[0]->ImageBar->Area().Height(), 0) << "a day without sales has no bar";
    EXPECT_TRUE(bars[5]->ImageCrown->GetObject()->IsActiveSelf());
    EXPECT_EQ(bars[6]->ImageBar->GetColor(), Ui::Theme::ColorOf("rose"));
    EXPECT_EQ(bars[0]->ImageBar->GetColor(), Ui::Theme::ColorOf("blush"));

    // Whichever bar says today is left alone, wherever it stands.
    const std::array<std::string, 7> moved{"Today", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"};
    graph->GenerateGraph(moved, report->GraphValues, -1, true);
    EXPECT_EQ(bars[6]->ImageBar->GetColor(), Ui::Theme::ColorOf("blush"));
    EXPECT_FALSE(bars[5]->ImageCrown->GetObject()->IsActiveSelf()) << "no crown for a best day before the week";
    // Of two best days the earlier wears the crown.
    graph->GenerateGraph(tags, std::array{0, 640, 0, 0, 640, 0, 0}, 4, true);
    EXPECT_TRUE(bars[1]->ImageCrown->GetObject()->IsActiveSelf());
    EXPECT_FALSE(bars[4]->ImageCrown->GetObject()->IsActiveSelf());

    // The best of the month is read before the report stores it: the first report has none to show, the next 640.
    EXPECT_EQ(report->BestSales, 0);
    EXPECT_FALSE(IsVisible("BestSales"));
    const auto next = New<SalesReportPanelViewModel>();
    next->Init();
    EXPECT_EQ(next->BestSales, 640);
}

// The returning report shows what sold while the game was closed, at the same headline size as the daily one, and
// collecting pays it into the register.
TEST_F(SalesReportScreenTest, TheReturningReportShowsTheSalesOfTheAbsenceAndCollectsThem)
{
    Game->FurnitureService = New<FurnitureService>(Data);
    Game->QoxaGooglePlayGameServices = New<Korrin::Services::QoxaGooglePlayGameServices>();
    Data->SetSavedSetting("OfflineSellBoutiqueCoins", "OfflineSellBoutiqueCoins", R"({"1": 1250})");
    const auto report = New<ReturningSalesReportPanelViewModel>();
    report->Init();
    ViewModelBase::ShowViewModel(report);
    Settle();
    Shot("returning-sales-report");
    EXPECT_TRUE(IsVisible("\"Earned while you were away\""));
    EXPECT_EQ(TextOf("LabelCoinsEarnedSinceGone"), "1250");
    EXPECT_EQ(Scene::Find("LabelCoinsEarnedSinceGone")->GetComponent<Ui::Label>()->FontSize(), 32);
    EXPECT_EQ(report->GraphValues.back(), 1250) << "today's bar counts the absence";

    Tap("CollectButton");
    Settle();
    EXPECT_FALSE(IsVisible("\"Welcome back!\""));
    EXPECT_EQ(Game->FurnitureService->OfflineSellBoutiqueCoins(), (std::map<int, int>{{1, 0}}));
}
