#include "features/quests/EventController.h"
#include "support/engine/EngineTest.h"

namespace {

class Listener : public Object, public IGameEvent {
public:
    void ReachLevel(int level) override { Heard.push_back("level " + std::to_string(level)); }
    void ExpandBoutique(int level) override { Heard.push_back("expand " + std::to_string(level)); }
    void ShowText() override { Heard.push_back("text"); }

    std::vector<std::string> Heard;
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
    events->AddController(listener);
    events->ReachLevel(4);
    events->ExpandBoutique(2);
    events->ShowText();
    EXPECT_TRUE(listener->Heard.empty()) << "never on the caller's stack";
    gone = nullptr;
    RunFrames(2);
    EXPECT_EQ(listener->Heard, (std::vector<std::string>{"level 4", "expand 2", "text"}));
}
