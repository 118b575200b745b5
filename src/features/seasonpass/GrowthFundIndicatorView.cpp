/*
 * Ties the growth fund button's widgets to its view model: the button's object shows by `IsShow`,
 * the badge by `HasClaimable`, the balloon takes its text, and a click runs the command that opens
 * the fund.
 */
#include "features/seasonpass/GrowthFundIndicatorView.h"

#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"

void GrowthFundIndicatorView::Bind(BindingSet<GrowthFundIndicatorViewModel>& set)
{
    using Indicator = GrowthFundIndicatorViewModel;
    set.Active(GrowthFundButton->GetObject(), &Indicator::IsShow);
    set.Active(GrowthFundBadge, &Indicator::HasClaimable);
    set.Text(BalloonText, &Indicator::BalloonText);
    set.Click(GrowthFundButton, &Indicator::ShowGrowthFundCommand);
}

DESCRIBE(GrowthFundIndicatorView)
{
    Base<BaseView<GrowthFundIndicatorViewModel>>();
    FIELDS(GrowthFundButton, GrowthFundBadge, BalloonText);
}
