/*
 * Carries what is needed to make or reuse a view model, and moves its stage along while loading,
 * which `ViewModelBase::Close` reads.
 */
#include "kits/binding/ViewModelRequest.h"

#include "kits/binding/ViewModelBase.h"

namespace {

const std::type_info& ClassOf(const ViewModelBase& viewModel)
{
    // On a reference to a polymorphic class, `typeid` gives the actual derived type.
    return typeid(viewModel);
}

}

ViewModelRequest::ViewModelRequest(const std::type_info& type, Ptr<ViewModelBase> (*construct)(),
                                   std::function<void(ViewModelBase&)> init)
    : _type(&type), _construct(construct), _init(std::move(init))
{
}

ViewModelRequest::ViewModelRequest(Ptr<ViewModelBase> instance)
    : _type(&ClassOf(*instance)), _instance(std::move(instance))
{
}

Ptr<ViewModelBase> ViewModelRequest::Load(const SavedState* savedState) const
{
    if (_instance) {
        // Makes an instance that an earlier view released closable again.
        _instance->_stage = ViewModelBase::Stage::Live;
        return _instance;
    }
    const Ptr<ViewModelBase> viewModel = _construct();
    viewModel->_stage = ViewModelBase::Stage::Loading;
    _init(*viewModel);
    if (savedState)
        viewModel->ReloadState(*savedState);
    viewModel->Start();
    viewModel->_stage = ViewModelBase::Stage::Live;
    viewModel->RequestedBy = RequestedBy;
    return viewModel;
}
