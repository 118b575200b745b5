/*
 * Joins the widgets of the season button to the view model's properties and its one command, so
 * the view keeps no state of its own and passes a click straight on.
 */
#include "features/seasonpass/SeasonPassIndicatorView.h"

#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "runtime/reflection/Describe.h"

void SeasonPassIndicatorView::Bind(BindingSet<SeasonPassIndicatorViewModel>& set)
{
    using Indicator = SeasonPassIndicatorViewModel;
    set.Active(SeasonPassButton->GetObject(), &Indicator::IsShow);
    set.Active(IconBadge, &Indicator::NewProgress);
    set.Picture(SeasonIcon, &Indicator::SeasonPassIconTextureName);
    set.Click(SeasonPassButton, &Indicator::ShowSeasonPassCommand);
    // The property is a plain number of seconds; the converter makes the text.
    set.Text(RemainingTimeLabel, &Indicator::RemainingTime).WithConversion(Converters::TimerText, 2);
}

DESCRIBE(SeasonPassIndicatorView)
{
    Base<BaseView<SeasonPassIndicatorViewModel>>();
    FIELDS(SeasonPassButton, RemainingTimeLabel, SeasonIcon, IconBadge);
}
