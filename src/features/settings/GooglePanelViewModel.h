#pragma once

// TODO: not built yet

#include "ui/framework/viewmodels/BaseViewModel.h"

class GooglePanelViewModel : public BaseViewModel {};
