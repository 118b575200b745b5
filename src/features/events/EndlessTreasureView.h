#pragma once

// TODO: not built yet

#include "features/events/EndlessTreasure.h"
#include "ui/framework/light/BaseView.h"
#include "ui/framework/light/BaseViewModel.h"

class EndlessTreasureViewModel : public newframework::BaseViewModel {
public:
    Ptr<Taliko::EndlessTreasureEvent::EndlessTreasure> EndlessTreasure;
};

class EndlessTreasureView : public newframework::BaseView {};
