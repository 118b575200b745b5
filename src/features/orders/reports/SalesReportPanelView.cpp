/*
 * Shows the sales report: coins earned, best sales, a graph and a list with one cell for each
 * boutique. The panel binds its labels, list and collect button to the view model, then draws the
 * graph from the values the report holds at that moment. The returning player's panel reuses all
 * of it under another view path.
 */
#include "features/orders/ReturningSalesReportPanelViewModel.h"
#include "features/orders/reports/SalesGraph.h"
#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseCollectionViewController.h"

// One boutique's row in the report, showing either its open group or its locked group.
class BoutiqueIncomeElementView : public BaseCollectionViewCell<BoutiqueIncomeElementViewModel> {
public:
    Handle<Ui::Label> BoutiqueNameLabel, IncomeLabel, UnlockLevelLabel;
    Handle<Ui::Widget> OpenGroup, LockedGroup;

private:
    using Row = BoutiqueIncomeElementViewModel;

    void Bind(BindingSet<Row>& set) override
    {
        set.Text(BoutiqueNameLabel, &Row::BoutiqueName);
        set.Text(IncomeLabel, &Row::Income);
        set.Format(UnlockLevelLabel, "Lv{0}", &Row::UnlockLevel);
        // Both groups follow the same flag, one of them inverted, so just one of the two shows at
        // a time.
        set.Active(OpenGroup, &Row::IsLocked).WithConversion(Converters::Not);
        set.Active(LockedGroup, &Row::IsLocked);
    }
};

class SalesReportPanelView : public BaseCollectionViewController<SalesReportPanelViewModel>,
                             public IBnxModalVantorView {
public:
    Handle<Ui::Button> CollectButton;
    Handle<Ui::Label> LabelCoinsEarnedSinceGone, BestSales;
    Handle<SalesGraph> SalesGraphContainer;
    // Listed among the described fields below, so it is part of the view's data and not a
    // constant.
    bool HighlightToday = true;

private:
    using Report = SalesReportPanelViewModel;

    void Bind(BindingSet<Report>& set) override
    {
        set.Click(CollectButton, &Report::CollectIncomeCommand);
        set.Items(CollectionView, &Report::BoutiqueIncomeList);
        set.Text(LabelCoinsEarnedSinceGone, &Report::EarnedSinceOffline);
        set.Format(BestSales, "Best {0}", &Report::BestSales);
        // The label shows only for a best above 0, so a report without sales doesn't read "Best
        // 0".
        set.Active(BestSales, &Report::BestSales).WithConversion(Converters::GreaterThan, 0);
        const auto report = ViewModel();
        // Drawn once per Bind and not bound: later changes to the report's lists don't redraw it.
        // Without a gold crown the index is -1, which the graph takes as no crown.
        SalesGraphContainer->GenerateGraph(report->GraphTags, report->GraphValues, report->GoldCrown.value_or(-1),
                                           HighlightToday);
    }
};

// Inherits the whole binding and names the derived view model as its own type, so that model has
// to keep filling what the base report shows.
class ReturningSalesReportPanelView : public SalesReportPanelView {
public:
    using ViewModelType = ReturningSalesReportPanelViewModel;
};

DESCRIBE(BoutiqueIncomeElementView)
{
    Base<BaseCollectionViewCell<BoutiqueIncomeElementViewModel>>();
    FIELDS(BoutiqueNameLabel, IncomeLabel, UnlockLevelLabel, OpenGroup, LockedGroup);
}

DESCRIBE(SalesReportPanelView)
{
    Base<BaseCollectionViewController<SalesReportPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/SalesReportPanelView"));
    FIELDS(CollectButton, LabelCoinsEarnedSinceGone, BestSales, SalesGraphContainer, HighlightToday);
}

DESCRIBE(ReturningSalesReportPanelView)
{
    Base<SalesReportPanelView>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ReturningSalesReportPanelView"));
}
