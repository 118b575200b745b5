/*
 * Ends a cell when it is destroyed: disposed first, then stripped of subscriptions and bindings.
 */
#include "ui/framework/views/BaseCollectionViewCell.h"

using Corvane::Bindwell::Binding::Vantor::Views::BnxCollectionViewCell;

void BnxCollectionViewCell::OnDestroy()
{
    Dispose();
    ReleaseBindings();
}

DESCRIBE(BnxCollectionViewCell)
{
    Base<ViewKit::UICollectionViewCell, BindingOwner>();
}
