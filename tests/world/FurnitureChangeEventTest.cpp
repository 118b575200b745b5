#include "world/FurnitureChangeEvent.h"
#include "kits/binding/Messenger.h"
#include "runtime/Log.h"
#include "world/FurnitureMessages.h"

#include <gtest/gtest.h>

// A shopper walking to a piece that the player sells lets her subscription go when she turns away; the removal
// already dropped it, and letting it go again is no fault. Letting go of one never held still is.
TEST(FurnitureChangeEventTest, LettingGoOfASubscriptionARemovalDroppedIsNoFault)
{
    const auto hub = New<FurnitureChangeEvent>();
    int told = 0;
    const auto action = ISubscribable::MakeAction([&] { ++told; });
    const int subscriber = 0;
    hub->SubscribeOnce(2, &subscriber, action);
    EXPECT_EQ(hub->SubscriptionCount(), 1);

    Messenger::Publish(FurnitureUpdatedMessage{FurnitureUpdateType::Remove, 7, 2});
    EXPECT_EQ(hub->SubscriptionCount(), 0);
    EXPECT_EQ(told, 0);
    hub->Unsubscribe(2, &subscriber, action);
    EXPECT_TRUE(Faults::Take().empty());

    hub->Unsubscribe(3, &subscriber, action);
    EXPECT_EQ(Faults::Take().size(), 1u);
}

// The messenger's subscriptions made through the hub, its own included, end with Dispose; those by id stay.
TEST(FurnitureChangeEventTest, DisposeEndsTheHubsMessengerSubscriptionsAndKeepsThoseById)
{
    const auto hub = New<FurnitureChangeEvent>();
    const int subscriber = 0;
    hub->Subscribe(2, &subscriber, ISubscribable::MakeAction([] {}));
    int removals = 0;
    hub->Subscribe<FurnitureUpdatedMessage>(hub.get(), [&removals](const FurnitureUpdatedMessage&) { ++removals; });

    hub->Dispose();
    DisposableOwner::Publish(FurnitureUpdatedMessage{FurnitureUpdateType::Remove, 7, 2});
    EXPECT_EQ(removals, 0);
    EXPECT_EQ(hub->SubscriptionCount(), 1) << "the removal was not heard";
}

namespace {
struct Hub : ChangeHub {
    Hub() : ChangeHub("UserFurnitureId") {}
    using ChangeHub::Notify;
};
}

// A single-use registration goes once it has run, and only it: a lasting registration of the same action stays, and
// the subscriber keeps her place with an empty list, so that letting go of it then is a wrong action, not a wrong
// subscriber.
TEST(FurnitureChangeEventTest, ASingleUseActionGoesByItselfOnceItHasRun)
{
    const auto hub = New<Hub>();
    int told = 0;
    const auto action = ISubscribable::MakeAction([&] { ++told; });
    const int subscriber = 0;
    hub->Subscribe(2, &subscriber, action);
    hub->SubscribeOnce(2, &subscriber, action);
    hub->Notify(2);
    hub->Notify(2);
    EXPECT_EQ(told, 3);
    EXPECT_EQ(hub->SubscriptionCount(), 1);

    const int other = 0;
    hub->SubscribeOnce(5, &other, action);
    hub->Notify(5);
    EXPECT_EQ(hub->SubscriptionCount(), 1);
    hub->Unsubscribe(5, &other, action);
    const std::vector<std::string> faults = Faults::Take();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("because it is not subscribed"), std::string::npos) << faults[0];
}
