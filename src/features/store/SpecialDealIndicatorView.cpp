/*
 * Binds the deal button's widgets to the indicator view model, passes the menu's visibility
 * changes on to it, and describes the widget handles for reflection.
 */
#include "features/store/SpecialDealIndicatorView.h"

#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "runtime/reflection/Describe.h"

void SpecialDealIndicatorView::Bind(BindingSet<SpecialDealIndicatorViewModel>& set)
{
    using Indicator = SpecialDealIndicatorViewModel;
    set.Click(Button, &Indicator::ShowSpecialDealCommand);
    set.Active(Button, &Indicator::IsShow);
    set.Picture(SpecialDealIconTexture, &Indicator::SpecialDealIconTextureName);
    // Both icons follow IsNuxDeal, this one inverted, so the bindings show one or the other and
    // not both.
    set.Active(SpecialDealIconTexture, &Indicator::IsNuxDeal).WithConversion(Converters::Not);
    set.Active(NuxDealIconTexture, &Indicator::IsNuxDeal);
    set.Text(RemainingTimeLabel, &Indicator::RemainingTime).WithConversion(Converters::TimerText, 2);
}

void SpecialDealIndicatorView::OnCanShowChanged(bool canShow)
{
    // Without a view model the change is dropped.
    if (const auto indicator = ViewModel())
        indicator->OnCanShowChanged(canShow);
}

DESCRIBE(SpecialDealIndicatorView)
{
    Base<BaseView<SpecialDealIndicatorViewModel>>();
    FIELDS(SpecialDealIconTexture, Button, RemainingTimeLabel, NuxDealIconTexture);
}
