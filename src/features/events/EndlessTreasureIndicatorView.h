#pragma once

#include "features/events/EndlessTreasureIndicatorViewModel.h"
#include "ui/framework/views/BaseView.h"

/// The endless treasures' buttons on the main menu, "ET_<id>", made from a template for each treasure on show.
class EndlessTreasureIndicatorView : public BaseView<EndlessTreasureIndicatorViewModel> {
public:
    Handle<SceneObject> ButtonTemplate;

private:
    void Bind(BindingSet<EndlessTreasureIndicatorViewModel>& set) override;
    void Rebuild(const std::vector<EndlessTreasureIndicatorViewModel::Treasure>& treasures);
    void ShowTimes();

    std::vector<std::pair<Handle<SceneObject>, EndlessTreasureIndicatorViewModel::Treasure>> _buttons;
    Subscription _ticked;
};
