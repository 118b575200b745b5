#pragma once

// TODO: not built yet

#include "ui/framework/viewmodels/BaseViewModel.h"

class AskForAdviceViewModel : public BaseViewModel {
public:
    Property<bool> Enabled{this, "Enabled"};
    std::string DefaultText;
    std::string DefaultBtnText;
    std::string FinalText;
    std::function<void()> OnSendAdvice;
};
