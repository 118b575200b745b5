#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

/// A piece of news with one button.
class SimplePopupViewModel : public BaseViewModel {
public:
    struct Parameter {
        std::string Title;
        std::string SubTitle;
        std::string Message;
        std::string Done;
    };

    /// Written by the opener before it shows the popup.
    static inline Parameter Params;

    /// The club news of the popup queue.
    static Parameter JoinedClub(const std::string& clubName);
    static Parameter LeaderChanged(const std::string& clubName);

    Command OKClickedCommand{this, &SimplePopupViewModel::DoClose};

    void Init();
    bool DoClose() override;
    void Dispose() override;
};
