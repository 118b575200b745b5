#pragma once

#include "engine/render/Texture2D.h"
#include "features/contests/ContestService.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// Shows the winning entry of a finished contest and pays a bonus for having seen it. It shows the first record of
/// the service's queue of winners; opened with an empty queue it closes at once and pays nothing.
class ContestWinnerPanelViewModel : public BaseViewModel {
public:
    using PopupData = Korrin::Services::ContestService::ResultPopupData;
    static constexpr int SeeWinnerBonus = Korrin::Services::ContestService::WinnerBonus;

    explicit ContestWinnerPanelViewModel(Ptr<Korrin::Services::ContestService> contestService = {});

    void Init();
    bool DoClose() override;
    void Dispose() override;

    const Ptr<PopupData>& ContestData() const { return _contestData; }

    Property<std::string> SubtitleText{this, "SubtitleText"};
    Property<bool> IsBoutique{this, "IsBoutique"};
    Property<Handle<Texture2D>> WinnerTexture{this, "WinnerTexture"};
    Property<int> Bonus{this, "Bonus"};

private:
    Ptr<Korrin::Services::ContestService> Contests() const;

    Ptr<Korrin::Services::ContestService> _contestService;
    Ptr<PopupData> _contestData;
    bool _paid = false;
    bool _released = false;
};
