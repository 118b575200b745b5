#pragma once

#include "ui/framework/viewmodels/BaseNetworkViewModel.h"

/// The editor of the own club's icon: for now a step back to the club's editor and a close. No popup state of the
/// queue opens it yet.
class ClubIconEditViewModel : public BaseNetworkViewModel {
public:
    struct Params {
        std::string PreviousState;
    };

    Params Parameter;

    Command BackClickedCommand{this, &ClubIconEditViewModel::DoBackPanel};

    void Init(Params param) { Parameter = std::move(param); }
    /// Back to the club's editor when that is where the player came from.
    void DoBackPanel();
    /// No club stays selected.
    bool DoClose() override;
    /// Hands the popup state to go back to, when there is one, to whoever opened it.
    void Dispose() override;

private:
    std::string _PreviousPopup;
};
