#pragma once

#include "kits/binding/ViewModelBase.h"

/// The application as the view framework sees it: it knows the first screen.
class ViewApplication {
public:
    virtual ~ViewApplication() = default;

    /// Runs during the set-up, before views can be shown.
    virtual void Initialize() {}

    /// Shows the first screen.
    void Start() const
    {
        if (!_showFirstScreen)
            throw StateError("The application names no first screen");
        _showFirstScreen();
    }

protected:
    template <class T> void RegisterAppStart()
    {
        _showFirstScreen = [] { ViewModelBase::ShowViewModel<T>(); };
    }

private:
    void (*_showFirstScreen)() = nullptr;
};
