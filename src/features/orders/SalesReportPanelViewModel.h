#pragma once

#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

#include <array>
#include <map>

class BoutiqueIncomeElementViewModel : public BaseViewModel {
public:
    std::string BoutiqueName;
    int Income = 0;
    bool IsLocked = false;
    int UnlockLevel = 0;
};

/// What each boutique has sold today, and a graph of the last seven days.
class SalesReportPanelViewModel : public BaseViewModel {
public:
    static constexpr int Days = 7;

    ObservableList<Ptr<BoutiqueIncomeElementViewModel>> BoutiqueIncomeList;
    /// Today comes last.
    std::array<std::string, Days> GraphTags;
    std::array<int, Days> GraphValues{};
    /// The day in the graph that is the best of the last thirty, if one is.
    std::optional<int> GoldCrown;
    /// The sum of the list.
    int EarnedSinceOffline = 0;
    /// The best day of the last thirty, as it stood before this report.
    int BestSales = 0;
    Command CollectIncomeCommand{this, &SalesReportPanelViewModel::Collect};

    void Init();
    void Dispose() override;

protected:
    /// From coins by boutique id.
    void Fill(const std::map<int, int>& income);

private:
    void FillGraph();
    void Collect();

    int _bestOfWeek = 0;
};
