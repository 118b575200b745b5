/*
 * Shows a short note of the gems in the stash and counts the view's updates until it closes
 * itself; Show opens it, and FinishInit fills the label once.
 */
#include "features/seasonpass/AddStashGemView.h"

#include "features/seasonpass/StylishStashService.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/UIViewController.h"

int AddStashGemViewModel::CurrentGem() const
{
    const auto stash = StylishStashService::Instance();
    return stash ? stash->StashGem() : 0;
}

void AddStashGemView::Show()
{
    newframework::UIViewController::Instance()->LoadView<AddStashGemView, AddStashGemViewModel>(
        [](const Handle<AddStashGemView>&, const Ptr<AddStashGemViewModel>& popup) { popup->Init(); });
}

void AddStashGemView::FinishInit()
{
    UIView::FinishInit();
    CloseBtn->Clicked.Add(this, [this] { CloseNote(); });
    CurrentGemText->SetText(std::to_string(ViewModel()->CurrentGem()));
}

void AddStashGemView::OnGameUpdate()
{
    UIView::OnGameUpdate();
    // From 10 the count reaches 0 at the tenth update and -1 at the eleventh, which closes the
    // note.
    if (--_count < 0)
        CloseNote();
}

void AddStashGemView::CloseNote()
{
    // Starts over, so that the next update does not ask for the close again.
    _count = 10;
    newframework::UIViewController::Instance()->CloseView(ViewModel(), true);
}

DESCRIBE(AddStashGemViewModel)
{
    Base<newframework::BaseViewModel>();
}

DESCRIBE(AddStashGemView)
{
    Base<newframework::BaseView>();
    FIELDS(CurrentGemText, CloseBtn);
}
