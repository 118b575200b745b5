#pragma once

#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/Ptr.h"

#include <deque>

namespace Korrin::Services {

enum class QueuePopupState {
    None,
    Levelup,
    QuestReward,
    QuestAutoStart,
    QuestAutoStartBTest,
    QuestPanelShow,
    CrossPromoGreeting,
    CrossPromoFarewell,
    TaskPanelShow,
    SmartAds,
    StylishStash,
    StylishStashQuestReward,
    StylishStashChallengeReward,
    SpecialDeal,
    DealCollectorPanel,
    DealCollectorPanelNoStamping,
    SalesReport,
    ContestWinner,
    ContestResult,
    ContestStarted,
    Profile,
    ClubCreate,
    ClubFind,
    ClubInfo,
    ClubInfoEdit,
    ClubIconEdit,
    GooglePanelShow,
    JoinClub,
    ChangeLeader,
    ReturningSalesReport,
    MysteryBox,
    DailySpecial,
    VideoAdOpeningDialog,
    VideoAdClosingDialog,
    AdsOfferReward,
    BoosterHint,
    BoosterReward,
    SeasonPass,
    ChicChoice,
    GrowthFund
};
DESCRIBE_ENUM(QueuePopupState, None, Levelup, QuestReward, QuestAutoStart, QuestAutoStartBTest, QuestPanelShow,
              CrossPromoGreeting, CrossPromoFarewell, TaskPanelShow, SmartAds, StylishStash, StylishStashQuestReward,
              StylishStashChallengeReward, SpecialDeal, DealCollectorPanel, DealCollectorPanelNoStamping, SalesReport,
              ContestWinner, ContestResult, ContestStarted, Profile, ClubCreate, ClubFind, ClubInfo, ClubInfoEdit,
              ClubIconEdit, GooglePanelShow, JoinClub, ChangeLeader, ReturningSalesReport, MysteryBox, DailySpecial,
              VideoAdOpeningDialog, VideoAdClosingDialog, AdsOfferReward, BoosterHint, BoosterReward, SeasonPass,
              ChicChoice, GrowthFund)

/// The popups that wait for a quiet moment, first in, first out. Whoever adds one then asks for the Popup state, as a
/// rule only when `GameController::CanGoPopupState` allows. The queue is not saved. Main thread only.
class QueuePopupService : public Object {
public:
    using QueuePopupState = Services::QueuePopupState;

    /// A waiting popup, and what it is about where it is about something: the profile that a Profile entry shows.
    struct Entry {
        QueuePopupState State = QueuePopupState::None;
        Ptr<Object> Subject;
    };

    void EnqueuePopupState(QueuePopupState qp, Ptr<Object> subject = nullptr)
    {
        _popupQueue.push_back({qp, std::move(subject)});
    }
    void EnqueuePopupStateAtFirst(QueuePopupState qp, Ptr<Object> subject = nullptr)
    {
        _popupQueue.push_front({qp, std::move(subject)});
    }
    /// None when nothing waits.
    QueuePopupState DequeuePopupState() { return DequeuePopup().State; }
    /// The next entry with its subject; one of None when nothing waits.
    Entry DequeuePopup();

    int QueueCount() const { return static_cast<int>(_popupQueue.size()); }
    bool HaveLevelUpPopupInQueue() const { return Holds(QueuePopupState::Levelup); }
    bool HavQuestAutoStartPopupInQueue() const { return Holds(QueuePopupState::QuestAutoStart); }
    bool IsPopupStateAtTop(QueuePopupState s) const { return !_popupQueue.empty() && _popupQueue.front().State == s; }
    void PrintQueueValues() const;

private:
    bool Holds(QueuePopupState state) const;

    std::deque<Entry> _popupQueue;
};

}
