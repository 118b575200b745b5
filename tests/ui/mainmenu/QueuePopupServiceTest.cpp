/*
 * Exercises the popup queue: entries leave in the order they came, except that one added at the
 * front overtakes those waiting. An entry is a state with an optional subject, and taking from an
 * empty queue yields None instead of failing.
 */
#include "ui/mainmenu/QueuePopupService.h"

#include <gtest/gtest.h>

using Korrin::Services::QueuePopupService;
using State = Korrin::Services::QueuePopupState;

TEST(QueuePopupServiceTest, FirstInFirstOutButTheDealCollectorGoesFirst)
{
    QueuePopupService queue;
    EXPECT_EQ(queue.DequeuePopupState(), State::None);
    EXPECT_EQ(queue.QueueCount(), 0);
    EXPECT_FALSE(queue.IsPopupStateAtTop(State::Profile));

    queue.EnqueuePopupState(State::QuestAutoStartBTest);
    // The queued BTest state does not count for this query.
    EXPECT_FALSE(queue.HavQuestAutoStartPopupInQueue());
    queue.EnqueuePopupState(State::Levelup);
    // Duplicates are kept: both Levelup entries count towards the five and come out separately.
    queue.EnqueuePopupState(State::Levelup);
    queue.EnqueuePopupState(State::SalesReport);
    queue.EnqueuePopupStateAtFirst(State::DealCollectorPanel);
    EXPECT_TRUE(queue.HaveLevelUpPopupInQueue());
    EXPECT_EQ(queue.QueueCount(), 5);
    EXPECT_TRUE(queue.IsPopupStateAtTop(State::DealCollectorPanel));

    for (const State expected : {State::DealCollectorPanel, State::QuestAutoStartBTest, State::Levelup, State::Levelup,
                                 State::SalesReport, State::None})
        EXPECT_EQ(queue.DequeuePopupState(), expected);
    EXPECT_FALSE(queue.HaveLevelUpPopupInQueue());

    // What an entry is about leaves with that entry.
    struct Subject : Object {};
    const auto first = New<Subject>();
    const auto second = New<Subject>();
    queue.EnqueuePopupState(State::Profile, first);
    queue.EnqueuePopupState(State::SalesReport);
    // The order is now Profile with second, Profile with first, SalesReport, so equal states must
    // still keep their own subjects.
    queue.EnqueuePopupStateAtFirst(State::Profile, second);
    EXPECT_EQ(queue.DequeuePopup().Subject, second);
    const auto next = queue.DequeuePopup();
    EXPECT_EQ(next.State, State::Profile);
    EXPECT_EQ(next.Subject, first);
    // SalesReport was queued without a subject and must not inherit the one taken just before it.
    EXPECT_FALSE(queue.DequeuePopup().Subject);
    EXPECT_EQ(queue.DequeuePopup().State, State::None);
}
