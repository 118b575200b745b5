/*
 * Tests the order, the refusals and the clean-up of a queue, with bare AI model components as its
 * members. A member joins with a priority and goes by being taken from the front, by leaving, or
 * by being destroyed.
 */
#include "simulation/CharacterQueue.h"
#include "simulation/ai/CharacterAIModelComponent.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

namespace {

class CharacterQueueTest : public EngineTest {
protected:
    using Queue = CharacterQueue<CharacterAIModelComponent>;

    Handle<CharacterAIModelComponent> Model()
    {
        return Spawn("<Object><CharacterAIModelComponent/></Object>")->GetComponent<CharacterAIModelComponent>();
    }
};

TEST_F(CharacterQueueTest, HigherPrioritiesGoAheadAndEqualsKeepTheirOrder)
{
    Queue queue;
    const auto a = Model(), b = Model(), staff = Model(), c = Model();
    queue.Join(a, 0);
    queue.Join(b, 0);
    queue.Join(staff, 1);
    queue.Join(c, 0);
    // The joins give the order staff, a, b, c: priority 1 passes both zeros, and c lines up behind
    // b. Two removals and c leaving from the back leave b alone.
    EXPECT_EQ(queue.RemoveFirst(), staff);
    EXPECT_EQ(queue.RemoveFirst(), a);
    queue.Leave(c);
    EXPECT_EQ(queue.First(), b);
    EXPECT_EQ(queue.Count(), 1);
}

TEST_F(CharacterQueueTest, MisuseIsRefusedAndALockOutlivesClearing)
{
    Queue queue;
    EXPECT_EQ(queue.First(), nullptr);
    EXPECT_THAT([&] { queue.RemoveFirst(); },
                testing::ThrowsMessage<CharacterQueueException>("Cannot remove from queue if queue is empty"));
    EXPECT_THAT([&] { queue.Leave(Model()); },
                testing::ThrowsMessage<CharacterQueueException>("Cannot leave an empty queue"));
    // With one member the queue is no longer empty, so a stranger's Leave meets the membership
    // refusal instead of the empty one.
    queue.Join(Model(), 0);
    EXPECT_THAT([&] { queue.Leave(Model()); },
                testing::ThrowsMessage<CharacterQueueException>("Cannot leave a queue you are not a member of."));
    queue.LockForWaiting(Spawn("<Object/>"));
    queue.Clear();
    EXPECT_TRUE(queue.IsLockedForWaiting());
    EXPECT_EQ(queue.Count(), 0);
}

// A mind that is destroyed without leaving would otherwise keep everybody behind it waiting for good.
TEST_F(CharacterQueueTest, AMemberThatHasGoneGivesUpItsPlace)
{
    Queue queue;
    const auto gone = Model(), next = Model();
    queue.Join(gone, 0);
    queue.Join(next, 0);
    // The object goes at once and Leave is not called, so the queue itself must pass over its
    // front member.
    DestroyNow(gone->GetObject());
    EXPECT_EQ(queue.First(), next);
    EXPECT_EQ(queue.Count(), 1);
}

}
