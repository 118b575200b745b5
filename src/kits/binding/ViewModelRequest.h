#pragma once

#include "kits/binding/ServiceContainer.h"
#include "runtime/Value.h"

#include <map>

class ViewModelBase;

/// What a screen tells the one that opened it.
using ResultCallback = std::function<void(const Value& result)>;
using SavedState = std::map<std::string, std::string>;

/// The opener of a screen. The framework never calls back; the screen does, as a rule when it is disposed.
struct Requester {
    ResultCallback CallBack;
};

/// The parameters of a view model whose `Init` takes none.
struct NoParameters {};

namespace Detail {
template <class C> NoParameters InitParameter(void (C::*)());
template <class C, class P> std::decay_t<P> InitParameter(void (C::*)(P));
}

/// The record that the one `Init` of view model `T` takes.
template <class T> using ParametersOf = decltype(Detail::InitParameter(&T::Init));

/// Asks for a screen: a view model still to be made, or one that exists.
class ViewModelRequest {
public:
    template <class T> static Ptr<ViewModelRequest> For(ParametersOf<T> parameters = {})
    {
        auto init = [=](ViewModelBase& viewModel) {
            if constexpr (std::is_same_v<ParametersOf<T>, NoParameters>)
                static_cast<T&>(viewModel).Init();
            else
                static_cast<T&>(viewModel).Init(parameters);
        };
        return New<ViewModelRequest>(
            typeid(T), []() -> Ptr<ViewModelBase> { return ServiceContainer::Construct<T>(); }, std::move(init));
    }

    ViewModelRequest(const std::type_info& type, Ptr<ViewModelBase> (*construct)(),
                     std::function<void(ViewModelBase&)> init);
    /// The instance keeps the requester that it has.
    explicit ViewModelRequest(Ptr<ViewModelBase> instance);

    Ptr<Requester> RequestedBy;

    const std::type_info& ViewModelType() const { return *_type; }

    /// The existing view model, or a new one: constructed, `Init`, `ReloadState` if there is saved state, `Start`,
    /// and only then given its requester.
    Ptr<ViewModelBase> Load(const SavedState* savedState = nullptr) const;

private:
    const std::type_info* _type;
    Ptr<ViewModelBase> (*_construct)() = nullptr;
    std::function<void(ViewModelBase&)> _init;
    Ptr<ViewModelBase> _instance;
};
