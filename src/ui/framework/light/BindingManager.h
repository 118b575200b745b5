#pragma once

#include "foundation/binding/ICustomBinding.h"

#include <typeindex>
#include <unordered_map>

/// The light framework's widget bindings, by the exact class of the widget.
class BindingManager {
public:
    static BindingManager& Instance();

    std::unordered_map<std::type_index, Ptr<ICustomBinding>> CustomBindingDict;

    /// Registers the bindings of the canvas widgets in place of whatever was there.
    void Init();
    /// Empty when the class has none.
    Ptr<ICustomBinding> Find(const std::type_info& widgetClass) const;
};
