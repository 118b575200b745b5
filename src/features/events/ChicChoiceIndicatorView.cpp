/*
 * Ties the chic choice button to its view model: visibility, picture and countdown text follow the
 * model's properties, and a press runs its command. The timer tag follows a flag of its own, apart
 * from the button's.
 */
#include "features/events/ChicChoiceIndicatorView.h"

#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "runtime/reflection/Describe.h"

void ChicChoiceIndicatorView::Bind(BindingSet<ChicChoiceIndicatorViewModel>& set)
{
    using Indicator = ChicChoiceIndicatorViewModel;
    set.Active(ChicChoiceButton->GetObject(), &Indicator::IsShow);
    set.Picture(ChicChoiceIcon, &Indicator::TextureName);
    set.Text(RemainTime, &Indicator::RemainingTime);
    set.Active(TimeTag, &Indicator::CanShowTimer);
    set.Click(ChicChoiceButton, &Indicator::ShowChicChoiceCommand);
}

DESCRIBE(ChicChoiceIndicatorView)
{
    Base<BaseView<ChicChoiceIndicatorViewModel>>();
    FIELDS(ChicChoiceButton, ChicChoiceIcon, RemainTime, TimeTag);
}
