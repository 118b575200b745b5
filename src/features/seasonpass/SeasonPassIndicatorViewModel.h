#pragma once

#include "foundation/threading/UIThreadDispatcher.h"
#include "runtime/Routine.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// The main menu's button of the season pass: hidden until the season runs, then its level, and a sign when a task
/// has been done since the panel was last opened.
class SeasonPassIndicatorViewModel : public BaseViewModel {
public:
    SeasonPassIndicatorViewModel();

    Property<bool> IsShow{this, "IsShow"};
    Property<int> Level{this, "Level"};
    Property<std::string> LevelText{this, "LevelText", "0"};
    Property<bool> NewProgress{this, "NewProgress"};
    /// The season's picture, as the content server has it.
    Property<std::string> SeasonPassIconTextureName{this, "SeasonPassIconTextureName"};
    /// Seconds to the end of the season; negative after it.
    Property<double> RemainingTime{this, "RemainingTime"};
    Command ShowSeasonPassCommand{this, &SeasonPassIndicatorViewModel::Open};

    void Dispose() override;

private:
    void Show();
    void Refresh();
    void Open();
    void UpdateTime();
    Routine Tick();

    Subscription _taskDone, _points;
    Vessa::Threading::TaskNode _tickTimer;
};
