#pragma once

// TODO: not built yet

#include "features/seasonpass/StylishStashService.h"
#include "ui/framework/light/BaseView.h"
#include "ui/framework/light/BaseViewModel.h"

class CollectStashGemViewModel : public newframework::BaseViewModel {
public:
    void Init(StylishStashService::StylishStashTransactionPlace) {}
};

class CollectStashGemView : public newframework::BaseView {};
