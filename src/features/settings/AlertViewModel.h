#pragma once

// TODO: not built yet

#include "ui/framework/interaction/Alert.h"

class AlertViewModel : public Object {
public:
    using Alert = Corvane::Bindwell::Plugins::UserInteraction::Alert;

    void Init(const Ptr<Alert>&, const std::function<void(const Ptr<Alert>&)>&) {}
};
