#pragma once

#include "ui/framework/viewkit/UICollectionViewController.h"
#include "ui/framework/views/BindableController.h"

namespace Corvane::Bindwell::Vantor::Views {

extern template class BindableController<ViewKit::UICollectionViewController>;

/// A screen that is one list, and presents modal screens by the game's own transitions.
class BnxCollectionViewController : public BindableController<ViewKit::UICollectionViewController> {
protected:
    void OnCreate() override;
};

}

template <class T = ViewModelBase>
using BaseCollectionViewController = TypedView<Corvane::Bindwell::Vantor::Views::BnxCollectionViewController, T>;
