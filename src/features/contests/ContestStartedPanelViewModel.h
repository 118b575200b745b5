#pragma once

// TODO: not built yet

#include "ui/framework/viewmodels/BaseViewModel.h"

class ContestStartedPanelViewModel : public BaseViewModel {};
