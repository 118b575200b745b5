#pragma once

// TODO: not built yet

#include "ui/framework/viewmodels/BaseViewModel.h"

class ContestViewModel : public BaseViewModel {
public:
    void OnEnter(int /*contestId*/, bool /*isSnapshot*/) {}
    void OnLeave() {}
};
