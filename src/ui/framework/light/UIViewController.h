#pragma once

// TODO: not built yet

#include "runtime/Handle.h"

namespace newframework {

class UIViewController {
public:
    static Ptr<UIViewController> Instance() { return New<UIViewController>(); }

    template <class TView, class TViewModel>
    void LoadView(std::function<void(const Handle<TView>&, const Ptr<TViewModel>&)>)
    {
    }
};

}
