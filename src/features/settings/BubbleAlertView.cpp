#include "features/settings/BubbleAlertView.h"

#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/UIViewController.h"

void BubbleAlertView::Show(const std::string& message)
{
    newframework::UIViewController::Instance()->SpawnView<BubbleAlertView>()->ViewModel()->Msg = message;
}

namespace {

Signal<>& Dismissal()
{
    static Signal<> dismissal;
    return dismissal;
}

}

void BubbleAlertView::DismissAll()
{
    Dismissal().Raise();
}

void BubbleAlertView::FinishInit()
{
    UIView::FinishInit();
    Msg->SetText(ViewModel()->Msg);
    _dismissal = Dismissal().Subscribe(this, [this] {
        if (const auto viewModel = ViewModel())
            viewModel->Close();
    });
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
