/*
 * Disposes a view on destruction, then releases its subscriptions and bindings.
 */
#include "ui/framework/views/BaseView.h"

using Corvane::Bindwell::Binding::Vantor::Views::BnxView;

void BnxView::OnDestroy()
{
    Dispose();
    ReleaseBindings();
}

DESCRIBE(BnxView)
{
    Base<ViewKit::UIView, BindingOwner>();
}
