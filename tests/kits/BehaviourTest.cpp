/*
 * Runs behaviour trees written as XML through an Ai::Mind and compares what their nodes did with
 * exact strings. The test nodes write to one global journal: MindOf empties it and spawns an
 * object that thinks with the tree, and Ticks runs frames, marks the end of each with a bar and
 * takes the journal away. Two minds alive at once therefore write into the same text, which one
 * test uses on purpose.
 */
#include "engine/templates/TemplateNode.h"
#include "kits/behaviour/Task.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

namespace {

std::string journal;

/// Notes "+name", "name" and "-name" for its three calls. Each letter of `Does` is a tick: run, succeed, fail or throw.
class Probe : public Ai::Node {
public:
    std::string Does = "s";
    bool Despawns = false;

private:
    void Start(Ai::Mind& mind) override
    {
        journal += "+" + Name + " ";
        _tick = 0;
        if (Despawns) {
            // Reset stops the nodes still running while the mind exists, so a running neighbour's
            // "-a" lands between this node's "+b" and its "b".
            mind.Reset();
            DestroyNow(mind.GetObject());
        }
    }

    Ai::ActionResult Execute(Ai::Mind&) override
    {
        journal += Name + " ";
        // The last letter repeats once the others are used up: "rrf" runs twice, then fails on
        // every later tick. `Does` needs at least one letter.
        const char deed = Does[std::min(_tick++, Does.size() - 1)];
        if (deed == 't')
            throw Error("tripped");
        // The letter's place in "srf" is the number of the result, so the string must keep the
        // enum's order: 'f' is at 2, Failure.
        return static_cast<Ai::ActionResult>(std::string_view("srf").find(deed));
    }

    void Stop(Ai::Mind&) override { journal += "-" + Name + " "; }

    size_t _tick = 0;
};

/// A composite of the game's own kind: runs every child once a tick and notes each result by its letter.
class Tally : public Ai::Node {
public:
    float Seconds = 0;

private:
    Ai::ActionResult Execute(Ai::Mind& mind) override
    {
        // A child writes its own notes while it runs, before its letter is added: a running child
        // "a" gives "+a a r ". The letters follow the order of ActionResult.
        for (const Ptr<Ai::Node>& child : Children())
            journal += "srfn"[static_cast<int>(child->Run(mind))] + std::string(" ");
        return Ai::ActionResult::Success;
    }
};

/// Writes down the name and the place of an object, for the other kinds of shared variable.
class Survey : public Ai::Task {
public:
    Ai::Shared<Handle<SceneObject>> Of;
    Ai::Shared<std::string> Label;
    Ai::Shared<Vector3> Place;

private:
    Ai::TaskStatus OnUpdate() override
    {
        Set(Label, Get(Of)->Name());
        Set(Place, Get(Of)->GetTransform()->Position());
        return Ai::TaskStatus::Success;
    }
};

// Never finishes by itself, so "end" is noted only when something outside stops it.
class CountUp : public Ai::Task {
public:
    Ai::Shared<int> Counter;
    Ai::Shared<int> By;

private:
    Ai::TaskStatus OnUpdate() override
    {
        Set(Counter, Get(Counter) + Get(By));
        return Ai::TaskStatus::Running;
    }
    void OnEnd() override { journal += "end "; }
    void OnReset() override { journal += "reset "; }
};

}

// Attributes of a tree reach the fields listed here whatever their case: does='rs' fills `Does`.
DESCRIBE(Probe)
{
    Base<Ai::Node>();
    FIELDS(Does, Despawns);
}

DESCRIBE(Tally)
{
    Base<Ai::Node>();
    FIELDS(Seconds);
}

DESCRIBE(Survey)
{
    Base<Ai::Task>();
    FIELDS(Of, Label, Place);
}

DESCRIBE(CountUp)
{
    Base<Ai::Task>();
    FIELDS(Counter, By);
}

namespace {

class BehaviourTest : public EngineTest {
protected:
    Handle<Ai::Mind> MindOf(const std::string& tree)
    {
        journal.clear();
        AddResource("trees/Test.xml", tree);
        return Spawn(R"(<Object><Mind tree="trees/Test"/><PathFollower/></Object>)")->GetComponent<Ai::Mind>();
    }

    // Notes made between two calls, such as those of a mind being switched off, come before the
    // first bar of the next call.
    std::string Ticks(int count)
    {
        for (; count > 0; --count) {
            RunFrames();
            journal += "| ";
        }
        return std::exchange(journal, "");
    }
};

TEST_F(BehaviourTest, StockNodesStartExecuteAndStopTheirChildren)
{
    // Three ticks each, so a tree that finishes early is seen starting over. Both time limits run
    // out on the third tick: Parallel still runs "a" before Wait ends it, while Timeout stops "a"
    // without running it.
    const std::pair<const char*, const char*> cases[] = {
        {"<Sequence><Probe name='a'/><Probe name='b' does='rs'/></Sequence>", "+a a -a +b b | b -b | +a a -a +b b | "},
        {"<Selector><Probe name='a' does='f'/><Probe name='b' does='r'/><Probe name='c'/></Selector>",
         "+a a -a +b b | b | b | "},
        {"<Parallel><Sequence><Probe name='a' does='r'/></Sequence><Probe name='b' does='rrf'/></Parallel>",
         "+a a +b b | a b | a b -b -a | "},
        {"<Parallel succeed='Any'><Probe name='a' does='r'/><Wait seconds='0.06'/></Parallel>", "+a a | a | a -a | "},
        {"<Timeout seconds='0.05'><Probe name='a' does='r'/></Timeout>", "+a a | a | -a | "},
        {"<Sequence><Repeat count='2'><Probe name='a'/></Repeat><Probe name='b' does='r'/></Sequence>",
         "+a a -a | +a a -a +b b | b | "},
        {"<RandomChoice><Probe name='a' weight='0'/><Probe name='b' does='r'/></RandomChoice>", "+b b | b | b | "},
    };
    for (const auto& [tree, expected] : cases) {
        const auto mind = MindOf(tree);
        EXPECT_EQ(Ticks(3), expected) << tree;
        // A mind left alive would go on writing into the journal of the next case.
        DestroyNow(mind->GetObject());
    }
}

TEST_F(BehaviourTest, AnErrorFailsOnlyItsNodeAndAMistakeNamesItsLine)
{
    // The throwing node is still stopped, and counts as failed, so the Selector goes on to "b".
    MindOf("<Selector><Probe name='a' does='t'/><Probe name='b' does='r'/></Selector>");
    EXPECT_EQ(Ticks(1), "+a a -a +b b | ");
    EXPECT_EQ(Faults::Take().size(), 1);
    EXPECT_THAT([&] { MindOf("<Sequence>\n<Dance/></Sequence>"); },
                testing::ThrowsMessage<TemplateError>(testing::HasSubstr("trees/Test.xml:2")));
}

TEST_F(BehaviourTest, ATreeCanDestroyItselfFromInsideANode)
{
    const auto mind = MindOf("<Parallel><Probe name='a' does='r'/><Sequence><Probe name='b' despawns='true'/><Probe "
                             "name='c'/></Sequence><Probe name='d'/></Parallel>");
    // Though "b" answers with success, neither "c" nor "d" starts, and the second tick is empty.
    EXPECT_EQ(Ticks(2), "+a a +b -a b -b | | ");
    EXPECT_FALSE(mind);
}

// As a despawning action does: the node that destroys the mind still answers, and nothing after it starts.
TEST_F(BehaviourTest, ACustomCompositeReachesItsChildrenAndItsParametersAsWritten)
{
    const auto mind = MindOf("<Tally seconds='2.50'><Probe name='a' does='rf'/><Probe name='b' Despawns='true'/>"
                             "<Probe name='c'/></Tally>");
    const Ptr<Ai::Node> tally = mind->Root();
    ASSERT_EQ(tally->Children().size(), 3);
    // The text is kept as written, "2.50" and not 2.5, and is found whatever the case of the name;
    // an attribute that was not given yields nothing.
    EXPECT_EQ(tally->ParameterText("Seconds").OrEmpty(), "2.50");
    EXPECT_EQ(tally->Children()[1]->ParameterText("despawns").OrEmpty(), "true");
    EXPECT_FALSE(tally->ParameterText("Weight"));
    // Tally still calls "c" after the mind is destroyed; it answers "f" without having started.
    EXPECT_EQ(Ticks(1), "+a a r +b -a b -b s f | ");
    EXPECT_FALSE(mind);
}

TEST_F(BehaviourTest, CopiesThinkApartAndAnInactiveMindResumes)
{
    const auto first = MindOf("<Probe name='a' does='rrs'/>");
    Ticks(1);
    first->GetObject()->SetActive(false);
    const auto second = Instantiate(first);
    EXPECT_EQ(Ticks(1), "| ");
    first->GetObject()->SetActive(true);
    second->GetObject()->SetActive(true);
    // The first mind goes on at its second letter without a new "+a", while the copy starts from
    // the beginning; so the first ends on the next tick and the copy is still running.
    EXPECT_EQ(Ticks(2), "a +a a | a -a a | ");
}

TEST_F(BehaviourTest, TasksShareVariablesAndEndWhenDisabled)
{
    const auto mind = MindOf("<Parallel><CountUp counter='$n' by='1'/><CountUp counter='$n' by='$step'/></Parallel>");
    mind->Memory.Set("step", 10);
    RunFrames(2);
    mind->DisableBehaviour();
    // Both tasks end before either is reset, and the frame that follows adds nothing.
    EXPECT_EQ(Ticks(1), "end end reset reset | ");
    // Both count on the same "n", from 0: each frame adds 1 and 10, so two frames make 22.
    EXPECT_EQ(mind->Memory.Get<int>("n"), 22);

    const auto other = MindOf("<Survey of='$thing' label='$label' place='$place'/>");
    // Survey uses its object without a check, so the mind stays off until "thing" is set.
    other->DisableBehaviour();
    RunFrames();
    other->Memory.Set("thing", Spawn(R"(<Object name="Bowl" position="1,0,2"/>)"));
    other->EnableBehaviour();
    RunFrames();
    EXPECT_EQ(other->Memory.Get<std::string>("label"), "Bowl");
    EXPECT_EQ(other->Memory.Get<Vector3>("place"), (Vector3{1, 0, 2}));
}

TEST_F(BehaviourTest, AnEventSendsThePetToAPlaceWhereItTurnsAndAnswers)
{
    Spawn(R"(<Object><PathFinder width="10" depth="10"/></Object>)");
    const auto mind = MindOf("<Sequence><WaitForEvent event='Come' store='move_target'/><MoveTo/><Face/>"
                             "<SendEvent event='Here' position='move_target'/></Sequence>");
    mind->Memory.Set("face_target", Spawn(R"(<Object position="-9,3,2"/>)"));
    std::optional<Ai::MindEvent> answer;
    mind->EventRaised.Add([&](const Ai::MindEvent& event) { answer = event; });
    RunFrames(5);
    mind->SendEvent("Come", Vector3{3, 0, 2});

    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(mind->GetTransform()->Position(), *answer->Position);
    // From 3,0,2 the target at -9,3,2 lies straight along negative X, which is a turn of 270
    // degrees about Y.
    EXPECT_NEAR(mind->GetTransform()->EulerAngles().Y, 270, 0.2);
}

}
