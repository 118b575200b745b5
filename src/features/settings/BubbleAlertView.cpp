/*
 * Shows a short message in a spawned view that closes when its animation reports the end.
 */
#include "features/settings/BubbleAlertView.h"

#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/UIViewController.h"

void BubbleAlertView::Show(const std::string& message)
{
    // The message has to be in the model before FinishInit runs, which copies it to the label
    // once.
    newframework::UIViewController::Instance()->SpawnView<BubbleAlertView>()->ViewModel()->Msg = message;
}

void BubbleAlertView::FinishInit()
{
    UIView::FinishInit();
    Msg->SetText(ViewModel()->Msg);
}

void BubbleAlertView::OnTweenFinished()
{
    ViewModel()->Close();
}

DESCRIBE(BubbleAlertView)
{
    Base<newframework::BaseView>();
    FIELDS(Msg);
    METHODS(OnTweenFinished);
}
