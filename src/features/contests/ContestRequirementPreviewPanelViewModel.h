#pragma once

#include "features/contests/ContestIndicatorViewModel.h"
#include "features/contests/ContestRequirementPreviewElementViewModel.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// The requirements of the active contest in a popup, each with the icon of what it asks for.
class ContestRequirementPreviewPanelViewModel : public BaseViewModel {
public:
    /// The contest that the popup falls back to when none is active.
    static constexpr int FallbackContestId = 20244;

    struct Parameters {
        ContestIndicatorViewModel::Position Type = ContestIndicatorViewModel::Position::Dressup;
    };

    explicit ContestRequirementPreviewPanelViewModel(Ptr<::UserDataService> userDataService = {});

    void Init(Parameters parameters);
    void Dispose() override;
    void RefreshStatusMessage();

    ContestIndicatorViewModel::Position PositionType = ContestIndicatorViewModel::Position::Dressup;
    ObservableList<Ptr<ContestRequirementPreviewElementViewModel>> Collection;
    Ptr<DB::Contest> Contest;

private:
    Ptr<::UserDataService> _userDataService;
    bool _released = false;
};
