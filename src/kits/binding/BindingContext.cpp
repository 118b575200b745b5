/*
 * Keeps a view's bindings in one list, where the first `_applied` are started and the rest wait
 * for Apply. A new data context reattaches the started ones, then runs the actions that were
 * delayed for want of a context, each followed by Apply.
 */
#include "kits/binding/BindingContext.h"

#include "kits/binding/ServiceContainer.h"
#include "kits/binding/TargetBindingRegistry.h"
#include "runtime/Log.h"

void BindingContext::SetDataContext(Ptr<Object> dataContext)
{
    if (dataContext == _dataContext)
        return;
    const Ptr<Object> previous = std::exchange(_dataContext, std::move(dataContext));
    // Attach may run code that changes the list, so the binding is held by its own `Ptr` and the
    // bound is checked anew each time.
    for (std::size_t i = 0; i < _applied; ++i)
        Ptr<Binding>(_bindings[i])->Attach(_dataContext);

    if (_dataContext) {
        // Taken out first, since DelayBind puts an action back in the queue if an earlier one has
        // emptied the context.
        for (auto& action : std::exchange(_delayed, {}))
            DelayBind(std::move(action));
    }
}

void BindingContext::DelayBind(std::function<void()> action)
{
    if (!_dataContext)
        return _delayed.push_back(std::move(action));
    action();
    Apply();
}

Binding& BindingContext::Add(const Handle<Object>& target, std::string_view name, SourcePath path,
                             Ptr<Object> fixedSource)
{
    std::string description = fmt::format("binding {} (\"{}\")", _bindings.size() + 1, name);
    Ptr<TargetBinding> targetBinding;
    try {
        if (!target)
            throw NullError("The target is absent");
        targetBinding = ServiceContainer::Resolve<TargetBindingRegistry>()->Create(target, name);
    } catch (const std::exception&) {
        Faults::ReportEscaped(fmt::format("{} of {}", description, _dataContext ? _dataContext->ToString() : "a view"));
    }
    return Add(std::move(targetBinding), std::move(path), std::move(fixedSource), std::move(description));
}

Binding& BindingContext::Add(Ptr<TargetBinding> target, SourcePath path, Ptr<Object> fixedSource,
                             std::string description)
{
    if (const Object* source = _dataContext.get())
        description += " of " + TypeName(typeid(*source));
    return *_bindings.emplace_back(
        New<Binding>(std::move(target), std::move(path), std::move(fixedSource), std::move(description)));
}

void BindingContext::Apply()
{
    // Counted before Attach runs, so that a nested Apply goes on with the next binding.
    while (_applied < _bindings.size())
        Ptr<Binding>(_bindings[_applied++])->Attach(_dataContext);
}

void BindingContext::ClearAllBindings()
{
    // At 0, a SetDataContext loop under way stops at its next check.
    _applied = 0;
    _delayed.clear();
    for (const auto& binding : std::exchange(_bindings, {}))
        binding->Dispose();
}
