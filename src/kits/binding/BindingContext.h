#pragma once

#include "kits/binding/Binding.h"

/// The bindings of one view, and the data context that their paths start from. Main thread only.
class BindingContext {
public:
    BindingContext() = default;
    BindingContext(const BindingContext&) = delete;
    ~BindingContext() { ClearAllBindings(); }

    const Ptr<Object>& DataContext() const { return _dataContext; }
    /// Points every binding at the new object; the first one also runs the delayed actions.
    void SetDataContext(Ptr<Object> dataContext);

    /// Runs the action, and applies what it bound, once there is a data context: at once if there is one.
    void DelayBind(std::function<void()> action);

    /// The binding waits for `Apply`. An absent target or an unknown name is a fault, and gives a binding that does
    /// nothing.
    Binding& Add(const Handle<Object>& target, std::string_view name, SourcePath path, Ptr<Object> fixedSource);
    Binding& Add(Ptr<TargetBinding> target, SourcePath path, Ptr<Object> fixedSource, std::string description);

    /// Starts the bindings added since the last call, which show their values at once.
    void Apply();
    void ClearAllBindings();

private:
    Ptr<Object> _dataContext;
    std::vector<Ptr<Binding>> _bindings;
    std::size_t _applied = 0;
    std::vector<std::function<void()>> _delayed;
};
