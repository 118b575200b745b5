#pragma once

#include "features/contests/ContestRequirementGoParameter.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

struct ContestRequirementUpdateMessage;

/// While a contest is active, shows its icon and how many of its requirements are met, plays a sound when that count
/// grows, and opens the requirement panel when tapped. The status bar has one for boutique contests, dress-up one
/// for outfit contests; each hands what the panel chose to its screen through `Callback`.
class ContestIndicatorViewModel : public BaseViewModel {
public:
    enum class Position { Dressup, Boutique };

    explicit ContestIndicatorViewModel(Position type, Ptr<::UserDataService> userDataService = {});

    void Init() {}
    void Dispose() override;

    const Position ContestIndicatorType;
    /// The contest followed; 0 for none.
    int ActiveContestId = 0;
    std::function<void(const Ptr<ContestRequirementGoParameter>&)> Callback;
    bool ShowingRequirementPanel = false;

    Property<std::string> Texture{this, "Texture"};
    Property<bool> IsTextureShow{this, "IsTextureShow"};
    Property<bool> IsShow{this, "IsShow"};
    Property<bool> ShowTick{this, "ShowTick"};
    Property<std::string> StatusMessage{this, "StatusMessage"};
    Command ShowContestDetailsCommand{this, &ContestIndicatorViewModel::ShowContestDetails};

    /// Shown while a contest is active and the screen is of its family.
    void Refresh();
    /// The owner shows or hides its contest affordances.
    void OnCanShowChanged(bool canShow);
    /// Hides the indicator for a moment, such as a snapshot; only while it is shown.
    void UpdateCanShow(bool canShow);
    /// The met count of the last count, which a rise of sounds from.
    int LastFullfill() const { return _lastFullfill; }

private:
    void OnContestRequirementUpdated(const ContestRequirementUpdateMessage& message);
    void SetActiveContest(int contestId);
    void RefreshStatusMessage();
    bool IsCorrectTab() const;
    void CheckFullfillment();
    void ShowContestDetails();
    Ptr<::UserDataService> Data() const;

    Ptr<::UserDataService> _userDataService;
    int _lastFullfill = 0;
    bool _released = false;
};
