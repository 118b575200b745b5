/*
 * Delivers change notices, either inside the call or through the main thread's queue, and narrows
 * them by name for watchers.
 */
#include "runtime/Property.h"

#include "runtime/MainThread.h"

void Observable::RaisePropertyChanged(std::string_view name, Value oldValue, Value newValue)
{
    if (PropertyChanged.IsEmpty())
        return;
    // The notice holds its sender, which a handler may let go of.
    const auto* object = dynamic_cast<const Object*>(this);
    std::shared_ptr<Object> sender = object ? object->WeakSelf().lock() : nullptr;
    // Without a sender to hold, the notice is raised right here, whatever the thread.
    if (MainThread::IsCurrent() || !sender) {
        PropertyChanged.Raise({this, name, std::move(oldValue), std::move(newValue)});
        return;
    }
    // Capturing `sender` keeps `this` valid until the notice runs, and the name is copied because
    // the view may not outlast the call.
    MainThread::Post([this, sender, name = std::string(name), oldValue, newValue] {
        PropertyChanged.Raise({this, name, oldValue, newValue});
    });
}

Subscription Observable::Watch(std::string name, std::function<void()> handler)
{
    return PropertyChanged.Subscribe(
        [name = std::move(name), handler = std::move(handler)](const PropertyChange& change) {
            if (change.Name == name)
                handler();
        });
}
