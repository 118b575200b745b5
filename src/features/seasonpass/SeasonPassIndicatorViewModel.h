#pragma once

#include "foundation/threading/UIThreadDispatcher.h"
#include "runtime/Routine.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// The main menu's button of the season pass: hidden until the season runs, then its countdown, and a sign when a
/// task has been done since the panel was last opened.
class SeasonPassIndicatorViewModel : public BaseViewModel {
public:
    SeasonPassIndicatorViewModel();

    Property<bool> IsShow{this, "IsShow"};
    Property<bool> NewProgress{this, "NewProgress"};
    /// The season's picture, as the content server has it.
    Property<std::string> SeasonPassIconTextureName{this, "SeasonPassIconTextureName"};
    /// Seconds to the end of the season; negative after it.
    Property<double> RemainingTime{this, "RemainingTime"};
    Command ShowSeasonPassCommand{this, &SeasonPassIndicatorViewModel::Open};

    void Dispose() override;

private:
    void Show();
    void Open();
    void UpdateTime();
    Routine Tick();

    Subscription _taskDone;
    Vessa::Threading::TaskNode _tickTimer;
};
