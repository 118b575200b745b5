#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

namespace Korrin::Services {
class QoxaQuest;
class QuestService;
}

/// Pays the oldest finished quest and shows what it gave; a quest with a closing dialog plays it first.
class QuestRewardViewModel : public BaseViewModel {
public:
    explicit QuestRewardViewModel(Ptr<::UserDataService> userDataService);

    void Init();
    /// The customer-feedback quest asks for a poll first.
    bool DoClose() override;
    void Dispose() override;

    /// The view runs it when it is first shown.
    void ShowClosingDialog();
    Command CollectCommand{this, &QuestRewardViewModel::Collect};

    Ptr<Korrin::Services::QoxaQuest> FinishedQuest;
    std::string QuestTitle;
    int RewardCoins = 0;
    int RewardGems = 0;
    int RewardTickets = 0;
    int RewardXp = 0;
    int RewardBooster = 0;
    Property<bool> ShowRewardPanel{this, "ShowRewardPanel"};
    Property<std::string> UnlockTextureName{this, "UnlockTextureName"};
    Property<bool> IconBgEnabled{this, "IconBgEnabled"};
    Property<bool> HasDialogToShow{this, "HasDialogToShow"};
    Property<bool> ShowHiddenImage{this, "ShowHiddenImage"};
    Property<std::string> CharacterTextureName{this, "CharacterTextureName"};
    /// While the popup that names what the quest unlocked is open over the reward.
    Property<bool> UnlockShowing{this, "UnlockShowing"};

    /// The level the customer-feedback poll is asked for, above every real one.
    static constexpr int CustomerFeedbackPollLevel = 1000;

private:
    void Collect();
    /// Opens the popup of what the quest unlocks, which finishes the collect as it closes; false when there is none.
    bool ShowUnlockPopup();
    void FinishCollect();
    void RevealPanel();

    Ptr<Korrin::Services::QuestService> _quests;
    bool _collected = false;
};
