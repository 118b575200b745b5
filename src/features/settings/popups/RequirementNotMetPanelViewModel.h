#pragma once

#include "runtime/ObservableList.h"
#include "runtime/OptionalText.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class RequirementNotMetElementViewModel : public BaseViewModel {
public:
    std::string ProductName;
    std::string BrandName;
    /// Absent until the product has been downloaded.
    OptionalText Thumbnail;
};

/// Explains a contest requirement that is not met yet, with the products that the player's level has unlocked.
class RequirementNotMetPanelViewModel : public BaseViewModel {
public:
    Property<std::string> RequirementNotMetMessage{this, "RequirementNotMetMessage"};
    ObservableList<Ptr<RequirementNotMetElementViewModel>> UnlockList;
    Command SelectOkCommand{this, &RequirementNotMetPanelViewModel::SelectOk};

    void Init();
    bool DoClose() override;
    void Dispose() override;

private:
    void SelectOk();
};
