#pragma once

// TODO: not built yet

#include "ui/framework/viewmodels/BaseViewModel.h"

class Texture2D;

class AskForAdviceViewModel : public BaseViewModel {
public:
    Property<bool> Enabled{this, "Enabled"};
    Handle<Texture2D> Texture;
    std::string DefaultText;
    std::string DefaultBtnText;
    std::string FinalText;
    std::function<void()> OnSendAdvice;
};
