#pragma once

#include "runtime/Handle.h"
#include "ui/framework/viewmodels/BaseNetworkViewModel.h"

class Texture2D;

/// The small overlay in which the player shares a snapshot with the club and asks what they think. One for the whole
/// game, made by the main menu; the screen that enables it sets the texts and `OnSendAdvice`, and posts what is sent.
class AskForAdviceViewModel : public BaseNetworkViewModel {
public:
    Property<std::string> DefaultText{this, "DefaultText"};
    Property<std::string> DefaultTitle{this, "DefaultTitle", "ASK OPINION"};
    Property<std::string> DefaultBtnText{this, "DefaultBtnText"};
    /// What the player sent last.
    std::string FinalText;
    /// Belongs to the screen that captured it; dropped when the panel hides.
    Property<Handle<Texture2D>> Texture{this, "Texture"};
    Property<bool> Enabled{this, "Enabled"};
    std::function<void(const std::string& text)> OnSendAdvice;

    /// Takes the text.
    Command SendAdviceCommand{this, &AskForAdviceViewModel::SendAdvice};
    /// Takes whether to show.
    Command SetEnableCommand{this, [this](bool enabled) { Enabled = enabled; }};
    Command UpdateClubNameCommand{this, [](const std::string&) {}};

    void SendAdvice(const std::string& text);
};
