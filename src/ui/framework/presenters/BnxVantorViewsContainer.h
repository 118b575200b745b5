#pragma once

#include "ui/framework/setup/BnxVantorPlatformProperties.h"
#include "ui/framework/views/IBnxVantorView.h"

#include <typeindex>
#include <unordered_map>

namespace Corvane::Bindwell::Vantor::Views {

using Platform::BnxVantorFormFactor;

/// A mark that keeps a screen to one form factor, that of the registered platform properties.
struct BnxFormFactorSpecificAttribute {
    BnxVantorFormFactor Target = BnxVantorFormFactor::Phone;

    bool IsConditionSatisfied() const;
};

/// Makes the screen of a request. It knows every described class that is marked with a `BnxVantorViewAttribute`.
class BnxVantorViewsContainer {
public:
    /// Throws `KeyError` when two screens claim one view model.
    BnxVantorViewsContainer();

    /// The screen belongs to the caller. Throws when there is none for the view model, or its template does not load.
    Handle<IBnxVantorView> CreateView(const Ptr<ViewModelRequest>& request);

    /// The request whose screen is being made, for one that loads before it has been given its own.
    const Ptr<ViewModelRequest>& CurrentRequest() const { return _currentRequest; }

private:
    std::unordered_map<std::type_index, const ClassInfo*> _viewsByViewModel;
    Ptr<ViewModelRequest> _currentRequest;
};

}
