#pragma once

#include "runtime/Routine.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// A contest's title and its tip picture. Untimed, the player closes it; timed, it counts down, cannot be closed
/// until the time is up, and then closes itself.
class ContestTipViewModel : public BaseViewModel {
public:
    struct Parameters {
        std::string Title;
        std::string TipImagePath;
        /// Whole seconds; 0 for a tip without a count-down.
        int Duration = 0;
    };

    void Init(Parameters parameters);
    bool DoClose() override;
    void Dispose() override;

    Property<std::string> Title{this, "Title"};
    Property<std::string> TipImagePath{this, "TipImagePath"};
    Property<bool> CanClose{this, "CanClose", true};
    /// Seconds left of a timed tip.
    Property<float> Counter{this, "Counter"};
    Command CloseViewModelCommand{this, &ContestTipViewModel::CloseViewModel};

    /// The count-down's whole seconds, and whether its label shows.
    static int CounterValue(float counter) { return static_cast<int>(counter); }

private:
    void CloseViewModel();
    Routine CountDown(float total);

    bool _released = false;
};
