#pragma once

// TODO: not built yet

#include "ui/framework/light/BaseView.h"
#include "ui/framework/light/BaseViewModel.h"

class BoosterHintViewModel : public newframework::BaseViewModel {};

class BoosterHintView : public newframework::BaseView {};
