/*
 * Connects the view model's properties and command to two widgets: Bind hides or shows the
 * button's whole object, keeps the label's text equal to the gem count and sends clicks to
 * ShowStylishStashCommand.
 */
#include "features/seasonpass/StylishStashIndicatorView.h"

#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"

void StylishStashIndicatorView::Bind(BindingSet<StylishStashIndicatorViewModel>& set)
{
    using Indicator = StylishStashIndicatorViewModel;
    set.Active(StylishStashButton->GetObject(), &Indicator::IsShow);
    set.Format(CurrentGemLabel, "{0}", &Indicator::CurrentGem);
    set.Click(StylishStashButton, &Indicator::ShowStylishStashCommand);
}

DESCRIBE(StylishStashIndicatorView)
{
    Base<BaseView<StylishStashIndicatorViewModel>>();
    FIELDS(StylishStashButton, CurrentGemLabel);
}
