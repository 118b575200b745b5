#pragma once

#include "features/contests/ContestIndicatorViewModel.h"
#include "features/contests/ContestRequirementPreviewElementViewModel.h"
#include "runtime/ObservableList.h"
#include "runtime/Routine.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// One requirement of the active contest in the requirement panel: its icon, text, progress, and a way to meet it.
class ContestRequirementElementViewModel : public ContestRequirementPreviewElementViewModel {
public:
    using Go = std::function<void(const Ptr<DB::ContestRequirement>&, bool)>;

    ContestRequirementElementViewModel(Ptr<DB::ContestRequirement> requirement, Go go, std::function<void()> notMet,
                                       bool showBaseLine, const ContestRequirementIcon& icon, int currentBoutiqueId);

    Property<bool> ShowGoBtn{this, "ShowGoBtn"};
    /// "2/3", or empty for a requirement of another boutique.
    Property<std::string> TaskFulFill{this, "TaskFulFill"};
    /// The boutique that the requirement is about, when it is not the current one.
    Property<std::string> TargetBoutiqueName{this, "TargetBoutiqueName"};
    /// Items used in a contest lately do not count for this requirement.
    Property<bool> HaveInfo{this, "HaveInfo"};
    Command SelectTaskCommand{this, [this] {
                                  if (_go)
                                      _go(Task, false);
                              }};
    Command SelectInfoCommand{this, &ContestRequirementElementViewModel::SelectInfo};

    /// Reads the requirement's verdict and counts again.
    void Update();

private:
    void SelectInfo();

    Go _go;
    std::function<void()> _notMet;
    int _currentBoutiqueId = 0;
};

/// The requirements of the active contest with their progress, over the boutique or dress-up; a go button takes the
/// player towards an unmet one, and from the boutique the entry may be sent.
class ContestRequirementPanelViewModel : public BaseViewModel {
public:
    struct Parameters {
        ContestIndicatorViewModel::Position Type = ContestIndicatorViewModel::Position::Dressup;
    };

    explicit ContestRequirementPanelViewModel(Ptr<::UserDataService> userDataService = {});

    void Init(Parameters parameters);
    void Dispose() override;

    ContestIndicatorViewModel::Position PositionType = ContestIndicatorViewModel::Position::Dressup;
    Ptr<DB::Contest> Contest;
    Property<std::string> Texture{this, "Texture"};
    Property<std::string> Title{this, "Title"};
    Property<std::string> Description{this, "Description"};
    Property<bool> CanSubmit{this, "CanSubmit"};
    Property<std::string> RemainTime{this, "RemainTime"};
    Property<int> ReqKeys{this, "ReqKeys"};
    Property<std::string> ImageKeywords{this, "ImageKeywords"};
    ObservableList<Ptr<ContestRequirementElementViewModel>> Collection;
    bool IsGoContest = false;
    /// The shortcut that a go button chose; none until then.
    Ptr<ContestRequirementGoParameter> GoParameter;

    Command SubmitCommand{this, &ContestRequirementPanelViewModel::Submit};
    Command GoToContestCommand{this, &ContestRequirementPanelViewModel::GoToContest};
    Command ShowWebSearch{this, &ContestRequirementPanelViewModel::ShowTip};

    void OnRequirementGoClicked(const Ptr<DB::ContestRequirement>& requirement, bool);
    void OnRequirementNotMetInfoClicked();
    void GoContest();
    void RefreshStatusMessage();
    /// Writes the time left to enter every second while the panel has a contest.
    Routine CheckProcessCountDown();

    static const std::vector<std::string>& BoutiqueStockRequirementGoPriority();

private:
    void SetActiveContest();
    void Submit();
    void GoToContest();
    void ShowTip();
    void ChooseShortcut(const Ptr<DB::ContestRequirement>& requirement, const std::vector<std::string>& order);

    Ptr<::UserDataService> _userDataService;
    bool _createdCountDown = false;
    bool _released = false;
};
