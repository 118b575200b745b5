#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

/// The main menu's button of the season pass: hidden until the season runs, then its level, and a sign when a task
/// has been done since the panel was last opened.
class SeasonPassIndicatorViewModel : public BaseViewModel {
public:
    SeasonPassIndicatorViewModel();

    Property<bool> IsShow{this, "IsShow"};
    Property<int> Level{this, "Level"};
    Property<std::string> LevelText{this, "LevelText", "Lv0"};
    Property<bool> NewProgress{this, "NewProgress"};
    /// The season's picture, as the content server has it.
    Property<std::string> Icon{this, "Icon"};
    Command OpenCommand{this, &SeasonPassIndicatorViewModel::Open};

private:
    void Show();
    void Refresh();
    void Open();

    Subscription _taskDone, _points;
};
