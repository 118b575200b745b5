#pragma once

// TODO: not built yet

#include "ui/framework/light/BaseView.h"
#include "ui/framework/light/BaseViewModel.h"

class EventGrowthFundViewModel : public newframework::BaseViewModel {};

class EventGrowthFundView : public newframework::BaseView {};
