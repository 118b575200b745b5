/*
 * Declares an empty view and a view model whose Init does nothing.
 */
#pragma once

// TODO: not built yet

#include "ui/framework/light/BaseView.h"
#include "ui/framework/light/BaseViewModel.h"

class ChicChoiceViewModel : public newframework::BaseViewModel {
public:
    void Init() {}
};

class ChicChoiceView : public newframework::BaseView {};
