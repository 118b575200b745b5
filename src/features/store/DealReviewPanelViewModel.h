#pragma once

#include "features/store/DealElementViewModel.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// What one bundle holds, a special deal or a reward deal set: its name, picture and one row per content entry.
/// Opened from the deal album, on top of it.
class DealReviewPanelViewModel : public BaseViewModel {
public:
    struct Params {
        /// 1 or more shows that special deal; otherwise the reward set `RewardDealId`.
        int SpecialDealId = 0;
        int RewardDealId = 0;
        /// The album page the review was opened from.
        int PageNumber = 0;
    };

    ObservableList<Ptr<DealElementViewModel>> DisplayItemList;
    Property<std::string> DealName{this, "DealName"};
    Property<std::string> DealTexture{this, "DealTexture"};
    Property<int> PageNumber{this, "PageNumber"};
    Command BackCommand{this, &DealReviewPanelViewModel::Back};

    void Init(Params para);
    void Back() { DoClose(); }
    void Dispose() override;

private:
    bool _isDisposed = false;
};
