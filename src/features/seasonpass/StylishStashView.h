#pragma once

// TODO: not built yet

#include "ui/framework/light/BaseView.h"
#include "ui/framework/light/BaseViewModel.h"

class StylishStashViewModel : public newframework::BaseViewModel {};

class StylishStashView : public newframework::BaseView {};
