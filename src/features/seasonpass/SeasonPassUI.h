#pragma once

// TODO: not built yet

#include "ui/framework/light/BaseView.h"

namespace SeasonPass {

class SeasonPassUI : public newframework::BaseView {
public:
    void Setup() {}
};

}
