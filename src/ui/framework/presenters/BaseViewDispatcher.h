#pragma once

#include "kits/binding/ViewDispatcher.h"

namespace Vessa::Bindwell::Vantor::Views {

/// For applications that must not open screens over an alert: it refuses a show while one is up.
class BaseViewDispatcher : public ViewDispatcher {
public:
    using ViewDispatcher::ViewDispatcher;

    bool ShowViewModel(Ptr<ViewModelRequest> request) override;
};

}
