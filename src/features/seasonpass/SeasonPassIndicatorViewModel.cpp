#include "features/seasonpass/SeasonPassIndicatorViewModel.h"

#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/SeasonPassUI.h"
#include "runtime/reflection/Describe.h"

SeasonPassIndicatorViewModel::SeasonPassIndicatorViewModel()
{
    SeasonPass::SeasonPassController::Instance()->OnInitialzed(Weak(this, &SeasonPassIndicatorViewModel::Show));
}

void SeasonPassIndicatorViewModel::Show()
{
    const auto season = SeasonPass::SeasonPassController::Instance();
    _taskDone = season->OnTaskDone.Subscribe(this, [this] { NewProgress = true; });
    _points = season->Watch("HasSeasonPointsUpdated", Weak(this, &SeasonPassIndicatorViewModel::Refresh));
    Icon = season->SeasonIcon();
    Refresh();
    IsShow = true;
}

void SeasonPassIndicatorViewModel::Refresh()
{
    Level = SeasonPass::SeasonPassController::Instance()->GetSeasonPassLevel();
    LevelText = "Lv" + std::to_string(Level.Get());
}

void SeasonPassIndicatorViewModel::Open()
{
    NewProgress = false;
    SeasonPass::SeasonPassUI::Show();
}

DESCRIBE(SeasonPassIndicatorViewModel)
{
    Base<BaseViewModel>();
    FIELDS(IsShow, Level, LevelText, NewProgress, Icon);
}
