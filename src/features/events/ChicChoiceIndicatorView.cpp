#include "features/events/ChicChoiceIndicatorView.h"

#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "runtime/reflection/Describe.h"

void ChicChoiceIndicatorView::Bind(BindingSet<ChicChoiceIndicatorViewModel>& set)
{
    using Indicator = ChicChoiceIndicatorViewModel;
    set.Active(ChicChoiceButton->GetObject(), &Indicator::IsShow);
    set.Picture(ChicChoiceIcon, &Indicator::Icon);
    set.Text(RemainTime, &Indicator::TimeLeft);
    set.Active(TimeTag, &Indicator::TimeLeft, [](const std::string& text) { return !text.empty(); });
    set.Click(ChicChoiceButton, &Indicator::OpenCommand);
}

DESCRIBE(ChicChoiceIndicatorView)
{
    Base<BaseView<ChicChoiceIndicatorViewModel>>();
    FIELDS(ChicChoiceButton, ChicChoiceIcon, RemainTime, TimeTag);
}
