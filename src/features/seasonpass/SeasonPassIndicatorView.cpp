#include "features/seasonpass/SeasonPassIndicatorView.h"

#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "runtime/reflection/Describe.h"

void SeasonPassIndicatorView::Bind(BindingSet<SeasonPassIndicatorViewModel>& set)
{
    using Indicator = SeasonPassIndicatorViewModel;
    set.Active(SeasonPassButton->GetObject(), &Indicator::IsShow);
    set.Text(SeasonLevelLabel, &Indicator::LevelText);
    set.Active(NewProgressSign, &Indicator::NewProgress);
    set.Picture(SeasonIcon, &Indicator::Icon);
    set.Click(SeasonPassButton, &Indicator::OpenCommand);
}

DESCRIBE(SeasonPassIndicatorView)
{
    Base<BaseView<SeasonPassIndicatorViewModel>>();
    FIELDS(SeasonPassButton, SeasonLevelLabel, SeasonIcon, NewProgressSign);
}
