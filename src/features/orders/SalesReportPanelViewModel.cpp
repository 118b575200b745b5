/*
 * Builds the sales report: Init fetches income by boutique, and Fill turns such a map into rows, a
 * total and the week's graph. A subclass can call Fill with a map of its own. Collect submits the
 * best day of the graph and closes the panel.
 */
#include "features/orders/SalesReportPanelViewModel.h"

#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/user/UserData.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/platform/QoxaGooglePlayGameServices.h"
#include "world/FurnitureService.h"

void SalesReportPanelViewModel::Init()
{
    Fill(Korrin::Services::FurnitureService::GetBoutiqueIncome(Clock::Now()));
}

void SalesReportPanelViewModel::Fill(const std::map<int, int>& income)
{
    const auto data = UserDataService();
    for (const auto& boutique : SortedBy(data->BoutiqueList(), [](const auto& row) { return row->UnlockLevel; })) {
        const auto row = New<BoutiqueIncomeElementViewModel>();
        row->BoutiqueName = boutique->BoutiqueName;
        row->Income = income.contains(boutique->BoutiqueId) ? income.at(boutique->BoutiqueId) : 0;
        row->UnlockLevel = boutique->UnlockLevel;
        row->IsLocked = data->UserData()->UserLevel < boutique->UnlockLevel;
        // A boutique that is not available is still listed once it has income, so that its coins
        // can be seen in a row.
        if (row->Income != 0 || GameController::Instance()->IsBoutiqueAvailable(boutique))
            BoutiqueIncomeList.Add(row);
    }
    EarnedSinceOffline = Sum(income, [](const auto& entry) { return entry.second; });
    BestSales = Korrin::Services::FurnitureService::GetBestMonthlySales();
    FillGraph();
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogScreen("SalesReport");
}

void SalesReportPanelViewModel::FillGraph()
{
    const auto week = Korrin::Services::FurnitureService::GetLast7DaysEarn();
    for (int day = 0; day < Days; ++day) {
        // Offsets count back from today: day 0 gives -6, the oldest, and day 6 gives 0.
        const int offset = day - (Days - 1);
        GraphValues.at(day) = week.Days.at(offset);
        GraphTags.at(day) = offset == 0 ? "Today" : Clock::Now().AddDays(offset).ToString("ddd");
        // A best day at offset -2 puts the crown on index 4; one at -12 matches no index, and the
        // crown stays unset.
        if (week.MaxMonthlyDay == offset)
            GoldCrown = day;
    }
    // Kept for Collect, and taken only once the loop has filled the whole graph.
    _bestOfWeek = std::ranges::max(GraphValues);
}

void SalesReportPanelViewModel::Collect()
{
    GameController::Instance()->QoxaGooglePlayGameServices->SubmitDailySalesHighScores(_bestOfWeek);
    DoClose();
}

void SalesReportPanelViewModel::Dispose()
{
    ReportToOpener();
    BaseViewModel::Dispose();
}
