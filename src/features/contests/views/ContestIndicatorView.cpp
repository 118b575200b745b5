/*
 * Ties the indicator's button, icon, status text and tick to the view model through bindings, so
 * that later changes reach the widgets without further calls from here.
 */
#include "features/contests/views/ContestIndicatorView.h"

#include "engine/scene/SceneObject.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "runtime/reflection/Describe.h"

void ContestIndicatorView::Bind(BindingSet<ContestIndicatorViewModel>& set)
{
    using Indicator = ContestIndicatorViewModel;
    // The button has to be assigned, since the watch below dereferences it; the mini icon may be
    // missing.
    set.Click(Button, &Indicator::ShowContestDetailsCommand);
    if (ContestMiniIconTexture)
        set.Picture(ContestMiniIconTexture, &Indicator::Texture);
    set.Text(StatusLabel, &Indicator::StatusMessage);
    set.Active(Button, &Indicator::IsShow);
    set.Active(ImageTick, &Indicator::ShowTick);
    // A moment without the indicator, such as a snapshot, hides it whatever the contest says; the later wins.
    set.Watch(this, [this](bool show) { Button->GetObject()->SetActive(show); }, &Indicator::IsTextureShow);
}

DESCRIBE(ContestIndicatorView)
{
    Base<BaseView<ContestIndicatorViewModel>>();
    FIELDS(ContestMiniIconTexture, Button, StatusLabel, ImageTick);
}
