#pragma once

// TODO: not built yet

#include "features/store/QoxaBooster.h"
#include "ui/framework/light/BaseView.h"
#include "ui/framework/light/BaseViewModel.h"

class BoosterRewardViewModel : public newframework::BaseViewModel {
public:
    void Init(const Ptr<QoxaBooster>&) {}
};

class BoosterRewardView : public newframework::BaseView {};
