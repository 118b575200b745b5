/*
 * Reports itself to the opener on becoming visible rather than on being disposed, and pairs the
 * view model with a view that adds no widgets or bindings.
 */
#include "features/settings/popups/NewUiGenericPopupViewModel.h"

#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseViewController.h"

void NewUiGenericPopupViewModel::OnVisible(bool isVisible)
{
    BaseViewModel::OnVisible(isVisible);
    // Hiding reports nothing, so the opener's callback is not run for it.
    if (isVisible)
        ReportToOpener(Self(this));
}

class NewUiGenericPopupView : public BaseViewController<NewUiGenericPopupViewModel>, public IBnxModalVantorView {};

DESCRIBE(NewUiGenericPopupView)
{
    Base<BaseViewController<NewUiGenericPopupViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/NewUiGenericPopupView"));
}
