#pragma once

#include "runtime/Ptr.h"

class ViewModelBase;

/// Asks the presenter for a change other than showing a screen.
struct PresentationHint {
    virtual ~PresentationHint() = default;
};

struct ClosePresentationHint : PresentationHint {
    explicit ClosePresentationHint(Ptr<ViewModelBase> viewModel) : ViewModelToClose(std::move(viewModel)) {}
    Ptr<ViewModelBase> ViewModelToClose;
};

/// Pops the top screen of the stack in use.
struct BnxClearTopPresentationHint : PresentationHint {};
/// Pops the stack in use to its root.
struct BnxClearStackPresentationHint : PresentationHint {};
/// Takes the stack in use away altogether.
struct BnxClearPresentationHint : PresentationHint {};
