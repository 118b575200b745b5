/*
 * Checks that EventController queues its events and hands them to the registered listeners in
 * later frames, in the order they were raised. Listener writes down what it hears, Thrower fails
 * on one event, and RunFrames is what lets the delivery happen.
 */
#include "features/quests/EventController.h"
#include "runtime/Error.h"
#include "runtime/Log.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

namespace {

class Listener : public Object, public IGameEvent {
public:
    void ReachLevel(int level) override { Heard.push_back("level " + std::to_string(level)); }
    void ExpandBoutique(int level) override { Heard.push_back("expand " + std::to_string(level)); }
    void ShowText() override { Heard.push_back("text"); }

    std::vector<std::string> Heard;
};

class Thrower : public Listener {
public:
    void ShowText() override { throw StateError("the text could not be counted"); }
};

using EventControllerTest = EngineTest;

}

TEST_F(EventControllerTest, TheBroadcasterDeliversLaterInOrderOnceAndOnlyToTheLiving)
{
    const auto events = New<EventController>();
    auto listener = New<Listener>();
    auto gone = New<Listener>();
    events->AddController(listener);
    events->AddController(gone);
    // Registered a second time on purpose: the expected list holds each event once.
    events->AddController(listener);
    events->ReachLevel(4);
    events->ExpandBoutique(2);
    events->ShowText();
    EXPECT_TRUE(listener->Heard.empty()) << "never on the caller's stack";
    // Drops the test's own reference after the events are raised but before they are delivered, so
    // delivery meets a listener that has gone.
    gone = nullptr;
    RunFrames(2);
    EXPECT_EQ(listener->Heard, (std::vector<std::string>{"level 4", "expand 2", "text"}));
}

// A listener that throws ends that event's walk: the listeners behind it miss that event alone.
TEST_F(EventControllerTest, AListenerThatThrowsKeepsThatEventAloneFromTheListenersBehindIt)
{
    const auto events = New<EventController>();
    const auto first = New<Thrower>();
    const auto second = New<Listener>();
    events->AddController(first);
    events->AddController(second);
    events->ReachLevel(4);
    events->ShowText();
    events->ExpandBoutique(2);
    RunFrames(2);
    EXPECT_THAT(Faults::Take(), testing::ElementsAre(testing::HasSubstr("the text could not be counted")));
    // Thrower inherits the other two handlers, so it records the events on both sides of its
    // failure. Its ShowText throws before anything is pushed, hence no "text" here.
    EXPECT_EQ(first->Heard, (std::vector<std::string>{"level 4", "expand 2"}));
    EXPECT_EQ(second->Heard, (std::vector<std::string>{"level 4", "expand 2"}));
}
