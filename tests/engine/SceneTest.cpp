/*
 * Drives scene objects through creation, frames, routines, pauses, scene loads and destruction,
 * and compares the exact order of their callbacks. A test component writes each callback to one
 * shared journal and can then run an action planned for that step, so tests can destroy, disable
 * or create things in the middle of the engine's own work. Reading the journal also empties it, so
 * each comparison covers what happened since the last reading. Time moves by simulated frames of a
 * thirtieth of a second.
 */
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "support/engine/EngineTest.h"

namespace {

std::string journal;

/// Notes its steps as "name.step", and does what a test has planned for each.
class Witness : public Component {
public:
    // Actions by step name. A plan runs each time its step comes, not just the first time.
    std::map<std::string, std::function<void(Witness&)>> Plans;
    bool Last = false;

    explicit Witness(decltype(Plans) plans = {}, bool last = false) : Plans(std::move(plans)), Last(last) {}

    // The step is written down before its plan runs, so it shows even if the plan throws. The plan
    // comes last because it may destroy this component.
    void Note(const std::string& step)
    {
        journal += Name() + "." + step + " ";
        if (Plans.contains(step))
            Plans.at(step)(*this);
    }

    // The waits are taken by value so that the coroutine keeps its own copy; a reference would
    // dangle once the caller's list is gone and the routine resumes. Without waits it notes just
    // "done".
    Routine Steps(std::vector<Yield> waits)
    {
        for (const Yield& wait : waits) {
            Note("step");
            co_yield wait;
        }
        Note("done");
    }

private:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnQuit() override { Note("quit"); }
    void OnPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnFocus(bool focused) override { Note(focused ? "focus" : "blur"); }
    void OnLowMemory() override { Note("low"); }
    bool RunsLast() const override { return Last; }
};

}

// Describes the component to reflection; the scenes loaded in the background below name it as an
// element.
DESCRIBE(Witness)
{
    Base<Component>();
}

namespace {

class SceneTest : public EngineTest {
protected:
    using Plans = decltype(Witness::Plans);

    // On an active object the create and enable steps run before this returns, so the handle comes
    // back empty if a plan destroys the component in them.
    static Handle<Witness> Make(std::string name, Handle<Transform> parent = {}, Plans plans = {})
    {
        return SceneObject::Create(std::move(name), parent)->AddComponent<Witness>(std::move(plans));
    }

    // Disabled before its first frame, the witness notes no frame steps and its later destruction
    // notes no disable. It still runs routines and hears of pause, focus and low memory.
    static Handle<Witness> MakeQuiet(std::string name)
    {
        const auto witness = Make(std::move(name));
        witness->SetEnabled(false);
        Seen();
        return witness;
    }

    static std::string Seen() { return std::exchange(journal, ""); }
    // Drops whatever an earlier test left in the journal.
    void SetUp() override { Seen(); }
};

TEST_F(SceneTest, StepsRunInOrder)
{
    // Made first but marked to run last, so that its place in the frame cannot come from the order
    // of creation.
    SceneObject::Create("z")->AddComponent<Witness>(Plans(), true);
    Make("a", {}, {{"frame", [](Witness& self) {
                        if (Time::FrameCount() == 1)
                            Make("b");
                    }}});
    EXPECT_EQ(Seen(), "z.create z.enable a.create a.enable ");
    RunFrames();
    // An object made during the frame step is created and enabled on the spot. It misses that
    // frame step but still gets its first-frame and late steps in the same frame.
    EXPECT_EQ(Seen(), "z.first a.first a.frame b.create b.enable z.frame b.first a.late b.late z.late ");
    Restart();
    // Quitting reaches everyone in running order, with z last; the teardown then goes object by
    // object in order of creation.
    EXPECT_EQ(Seen(), "a.quit b.quit z.quit z.disable z.destroy a.disable a.destroy b.disable b.destroy ");
}

TEST_F(SceneTest, ActivityFollowsAncestors)
{
    const auto parent = SceneObject::Create("parent");
    parent->SetActive(false);
    const auto child = Make("c", parent->GetTransform());
    const auto never = Make("never", parent->GetTransform());
    // Destroyed before it was ever active, it was never created in the eyes of its callbacks, so
    // not even a destroy step is noted.
    DestroyNow(never->GetObject());
    RunFrames();
    EXPECT_EQ(Seen(), "");
    // A search of the scene passes over inactive objects, while a search from a transform finds
    // them.
    EXPECT_FALSE(Scene::Find("c"));
    EXPECT_TRUE(parent->GetTransform()->Find("c"));

    parent->SetActive(true);
    EXPECT_EQ(Scene::Find("parent/c"), child->GetObject());
    parent->SetActive(false);
    RunFrames();
    // Its own flag was active all along, so leaving the inactive parent enables it again. The
    // create step does not come a second time.
    child->GetTransform()->SetParent(nullptr);
    EXPECT_EQ(Seen(), "c.create c.enable c.disable c.enable ");
}

TEST_F(SceneTest, ACreationStepMayUndoItsComponent)
{
    // A component switched off in its create step gets neither enable nor disable, and one
    // destroyed there gets destroy without disable.
    Make("a", {}, {{"create", [](Witness& self) { self.SetEnabled(false); }}});
    Make("b", {}, {{"create", [](Witness& self) { self.GetObject()->SetActive(false); }}});
    EXPECT_FALSE(Make("c", {}, {{"create", [](Witness& self) { DestroyNow(self.GetObject()); }}}));
    EXPECT_FALSE(Make("d", {}, {{"create", [](Witness& self) { DestroyNow(&self); }}}));
    RunFrames(2);
    EXPECT_EQ(Seen(), "a.create b.create c.create c.destroy d.create d.destroy ");
}

TEST_F(SceneTest, DeferredDestructionSweepsAtTheEndOfTheFrame)
{
    const auto other = MakeQuiet("other");
    // The plan asks for more destruction while the sweep is running: the other object must still
    // go in the same sweep, and a second request for the parent itself must not repeat its steps.
    const auto parent = Make("p", {}, {{"destroy", [other](Witness& self) {
                                            Destroy(other->GetObject());
                                            DestroyNow(self.GetObject());
                                            EXPECT_EQ(self.GetTransform()->ChildCount(), 1);
                                        }}});
    const auto child =
        Make("c", parent->GetTransform(), {{"destroy", [parent](Witness&) { DestroyNow(parent->GetObject()); }}});
    const auto rescued = SceneObject::Create("rescued", parent->GetTransform());
    RunFrames();
    Seen();

    // This destruction waits for the end of the frame, so the child moved out on the next line is
    // spared and the doomed objects still play their last frame.
    Destroy(parent->GetObject());
    rescued->GetTransform()->SetParent(nullptr);
    RunFrames();
    // The whole tree is disabled before any of it is destroyed, parents before children.
    EXPECT_EQ(Seen(), "p.frame c.frame p.late c.late p.disable c.disable p.destroy c.destroy other.destroy ");
    EXPECT_FALSE(parent || child || other);
    EXPECT_THROW(child->Name(), NullError);
    // What is left is the rescued object and its transform, which count as two things.
    EXPECT_EQ(SceneThing::LiveCount(), 2);
}

TEST_F(SceneTest, AChildMayDestroyItsParentWhileItGoes)
{
    const auto parent = Make("p");
    const auto child =
        Make("c", parent->GetTransform(), {{"destroy", [parent](Witness&) { DestroyNow(parent->GetObject()); }}});
    Make("g", child->GetTransform());
    Seen();
    DestroyNow(child->GetObject());
    RunFrames();
    // The plan of c destroys p while c is halfway gone. The steps of p are nested there, those of
    // c are not repeated, and g follows once the inner call returns.
    EXPECT_EQ(Seen(), "c.disable g.disable c.destroy p.disable p.destroy g.destroy ");
    EXPECT_EQ(SceneThing::LiveCount(), 0);
}

TEST_F(SceneTest, AnErrorEndsOnlyItsOwnStep)
{
    Make("a", {}, {{"frame", [](Witness&) { throw Error("boom"); }}});
    Make("b");
    RunFrames();
    // The error costs a nothing but the rest of that step: b still gets its frame, and a still
    // gets its late step.
    EXPECT_TRUE(Seen().ends_with("a.frame b.frame a.late b.late "));
    const auto faults = Faults::Take();
    ASSERT_EQ(faults.size(), 1);
    EXPECT_NE(faults[0].find("on a"), std::string::npos) << faults[0];
}

TEST_F(SceneTest, RoutinesWaitAsAsked)
{
    const auto witness = MakeQuiet("r");
    // Counts the frames from start to end. A routine runs up to its first wait as soon as it is
    // started, so one without waits takes 0 frames.
    const auto framesUntilDone = [&](std::vector<Yield> waits) {
        const int start = Time::FrameCount();
        const RoutineId id = witness->StartRoutine(witness->Steps(std::move(waits)));
        EXPECT_TRUE(RunUntil([&] { return !id.IsRunning(); }));
        return Time::FrameCount() - start;
    };
    EXPECT_EQ(framesUntilDone({}), 0);
    EXPECT_EQ(framesUntilDone({Nothing(), Nothing()}), 2);
    // The plain wait ends in the next frame and the end of that same frame follows, so both
    // together take 1. Two ends of frame need two frames.
    EXPECT_EQ(framesUntilDone({Nothing(), EndOfFrame()}), 1);
    EXPECT_EQ(framesUntilDone({EndOfFrame(), EndOfFrame()}), 2);
    EXPECT_EQ(framesUntilDone({WaitSeconds{1}}), 30);
    // Waiting for another routine takes as long as that routine does: 1 frame for the first, none
    // for the empty second.
    EXPECT_EQ(framesUntilDone({witness->Steps({Nothing()}), witness->Steps({})}), 1);
    EXPECT_EQ(framesUntilDone({witness->CallLater(0.5f, [] {}).Completion()}), 15);
    Time::SetScale(2);
    // At double speed a scaled second passes in 15 frames instead of 30.
    EXPECT_EQ(framesUntilDone({WaitSeconds{1}}), 15);
}

TEST_F(SceneTest, DeactivationEndsRoutinesButNotDelayedCalls)
{
    const auto witness = MakeQuiet("r");
    int calls = 0;
    witness->CallRepeating(0, 0.5f, [&] { ++calls; });
    // Both the outer and the inner routine note a step at once and then wait. Deactivation ends
    // the two together, so no "done" ever follows, not even after reactivation.
    witness->StartRoutine(witness->Steps({witness->Steps({Nothing()})}));
    witness->GetObject()->SetActive(false);
    EXPECT_FALSE(witness->StartRoutine(witness->Steps({})));
    RunSeconds(1);
    witness->GetObject()->SetActive(true);
    RunFrames(2);
    EXPECT_EQ(Seen(), "r.step r.step ");
    // Called at 0, 0.5 and 1 second, though the object was inactive for that time.
    EXPECT_EQ(calls, 3);

    // The routine destroys its own object while it runs. That ends the repeating call too, which
    // would have come again at 1.5 seconds.
    witness->Plans["step"] = [](Witness& self) { DestroyNow(self.GetObject()); };
    witness->StartRoutine(witness->Steps({Nothing()}));
    RunSeconds(1);
    EXPECT_EQ(Seen(), "r.step r.destroy ");
    EXPECT_EQ(calls, 3);
}

TEST_F(SceneTest, APauseIsNoPartOfFrameTime)
{
    MakeQuiet("a");
    RunSeconds(1);
    const float realBefore = Time::RealSinceStart();
    StayAway(600);
    RunFrames();
    EXPECT_EQ(Seen(), "a.pause a.resume ");
    EXPECT_NEAR(Time::UnscaledDelta(), 1.0 / 30, 1e-5);
    // Thirty frames before the absence and one after it; the time away shows in the real clock
    // alone.
    EXPECT_NEAR(Time::SinceStart(), 31.0 / 30, 1e-4);
    EXPECT_GT(Time::RealSinceStart() - realBefore, 600);

    // Focus and memory are told apart from pausing, and a scale of 0 stops only scaled time.
    Application::SetFocus(false);
    // Losing focus twice in a row is told once.
    Application::SetFocus(false);
    EXPECT_FALSE(Application::IsPaused());
    Application::SetFocus(true);
    Application::ReportLowMemory();
    EXPECT_EQ(Seen(), "a.blur a.focus a.low ");
    Time::SetScale(0);
    const float scaled = Time::SinceStart();
    const float unscaled = Time::UnscaledSinceStart();
    RunFrames(3);
    EXPECT_EQ(Time::Delta(), 0);
    EXPECT_EQ(Time::SinceStart(), scaled);
    EXPECT_NEAR(Time::UnscaledSinceStart() - unscaled, 0.1, 1e-4);
    EXPECT_EQ(Time::TargetFrameRate(), -1);
}

TEST_F(SceneTest, TransformsKeepTheirWorldPoseAndOrder)
{
    const auto parent = Spawn(R"(<Object position="1,2,3" rotation="0,90,0" scale="2">
        <Object name="a" position="0,0,1"/><Object name="b"/><Object name="c"/></Object>)")
                            ->GetTransform();
    const auto child = parent->Find("a");
    // The local {0, 0, 1} is doubled to {0, 0, 2}, turned to {2, 0, 0} and moved by {1, 2, 3}.
    EXPECT_EQ(child->Position(), (Vector3{3, 2, 3}));
    EXPECT_EQ(child->InverseTransformPoint(child->TransformPoint({1, 2, 3})), (Vector3{1, 2, 3}));

    child->ClearChanged();
    const uint64_t stamp = parent->GetObject()->TreeStamp();
    RunFrames();
    EXPECT_FALSE(child->HasChanged());
    EXPECT_EQ(parent->GetObject()->TreeStamp(), stamp);
    // An index past the end means the last place, here 2.
    child->SetSiblingIndex(99);
    EXPECT_EQ(parent->Child(2), child);
    EXPECT_NE(parent->GetObject()->TreeStamp(), stamp);
    parent->Translate(Vector3::Up, Space::World);
    EXPECT_TRUE(child->HasChanged());

    // A transform cannot go below its own descendant, as that would close a loop.
    EXPECT_THROW(parent->SetParent(child), ArgumentError);
    child->SetParent(nullptr);
    // Without a parent the local pose is the world pose, so the child takes over the scale of 2
    // and the parent's move up by 1.
    EXPECT_EQ(child->LocalPosition(), (Vector3{3, 3, 3}));
    EXPECT_EQ(child->LocalScale(), Vector3::One * 2);
    EXPECT_EQ(child->Forward(), Vector3::Right);
}

// Caches of look-ups by path go by this version, so every change that can alter what a path finds must show in the
// tree that holds it, and none elsewhere.
TEST_F(SceneTest, AHierarchyVersionFollowsTheTreeBelowAndNothingElse)
{
    struct Case {
        std::string Change;
        std::function<void(Transform& a, Transform& b)> Make;
        bool ChangesA;
        bool ChangesB;
    };
    const auto y = [](Transform& a) { return a.Find("x/y"); };
    const std::vector<Case> cases{
        {"a grandchild renamed", [&](Transform& a, Transform&) { y(a)->GetObject()->SetName("w"); }, true, false},
        {"a grandchild moved to the other tree", [&](Transform& a, Transform& b) { y(a)->SetParent(b.Find("z")); },
         true, true},
        {"a grandchild moved within its tree", [&](Transform& a, Transform&) { y(a)->SetParent(a.GetTransform()); },
         true, false},
        {"a grandchild destroyed", [&](Transform& a, Transform&) { DestroyNow(y(a)->GetObject()); }, true, false},
        {"a grandchild made", [&](Transform& a, Transform&) { SceneObject::Create("v", a.Find("x")); }, true, false},
        {"grandchildren reordered", [&](Transform& a, Transform&) { y(a)->SetAsLastSibling(); }, true, false},
        {"the other tree put inside", [&](Transform& a, Transform& b) { b.SetParent(a.Find("x")); }, true, false},
        {"the root renamed and moved",
         [&](Transform& a, Transform& b) {
             // Paths are looked up from below the root, so its own name, parent and position
             // change nothing in its tree. The tree that receives it does change.
             a.GetObject()->SetName("c");
             a.SetParent(b.GetTransform());
             a.Translate(Vector3::Up);
         },
         false, true},
        {"a grandchild moved in space", [&](Transform& a, Transform&) { y(a)->Translate(Vector3::Up); }, false, false},
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.Change);
        // Two children share the name y, so merely reordering them changes which one the path x/y
        // finds.
        const auto a =
            Spawn(R"(<Object name="a"><Object name="x"><Object name="y"/><Object name="y"/></Object></Object>)")
                ->GetTransform();
        const auto b = Spawn(R"(<Object name="b"><Object name="z"/></Object>)")->GetTransform();
        // Versions differ between trees as well, so a version kept from one tree does not match
        // the other.
        EXPECT_NE(a->HierarchyVersion(), b->HierarchyVersion());
        const unsigned versionOfA = a->HierarchyVersion();
        const unsigned versionOfB = b->HierarchyVersion();
        change.Make(*a, *b);
        EXPECT_EQ(a->HierarchyVersion() != versionOfA, change.ChangesA);
        EXPECT_EQ(b->HierarchyVersion() != versionOfB, change.ChangesB);
        // One root may by now lie inside the other and go with it; its handle is then empty and is
        // skipped.
        for (const Handle<Transform>& root : {a, b})
            if (root)
                DestroyNow(root->GetObject());
    }
}

TEST_F(SceneTest, ABackgroundLoadWaitsForLeaveAndSparesSurvivors)
{
    AddResource("scenes/Next.xml", R"(<Scene><Object name="new"><Witness/></Object><Object name="newer"/></Scene>)");
    const auto old = SceneObject::Create("old");
    SceneObject::Create("kept")->SurvivesSceneLoad = true;
    const Ptr<SceneLoad> load = Scene::LoadInBackground("Next");
    // Set before any frame runs, so the switch cannot happen first.
    load->AllowActivation = false;
    const int things = SceneThing::LiveCount();
    RunFrames(3);
    // Built while it waits, but nothing of it runs or can be found.
    EXPECT_TRUE(old && !load->IsDone() && !Scene::Find("/new"));
    EXPECT_GT(SceneThing::LiveCount(), things);
    EXPECT_EQ(Seen(), "");

    load->AllowActivation = true;
    RunFrames();
    EXPECT_TRUE(!old && load->IsDone() && Scene::Find("/newer") && Scene::Find("kept"));
    // The two objects of the new scene and the survivor.
    EXPECT_EQ(Scene::Roots().size(), 3);
    // The new objects wake at the switch, but their first frame step comes no earlier than the
    // next frame.
    EXPECT_EQ(Seen(), "new.create new.enable ");
}

TEST_F(SceneTest, ABackgroundLoadThatAnotherReplacesLeavesNothingBehind)
{
    AddResource("scenes/Next.xml", R"(<Scene><Object name="new"><Witness/></Object></Scene>)");
    AddResource("scenes/Other.xml", R"(<Scene><Object name="other"/></Scene>)");
    AddResource("scenes/Faulty.xml", R"(<Scene><Nonsense/></Scene>)");
    const int things = SceneThing::LiveCount();
    const Ptr<SceneLoad> first = Scene::LoadInBackground("Next");
    first->AllowActivation = false;
    RunFrames(2);
    const Ptr<SceneLoad> second = Scene::LoadInBackground("Other");
    RunFrames();
    // The replaced load counts as done although its scene never appeared, so code that waits for
    // it is not left hanging.
    EXPECT_TRUE(first->IsDone() && second->IsDone() && Scene::Find("/other") && !Scene::Find("/new"));
    EXPECT_EQ(SceneThing::LiveCount(), things + 2);
    // The witness of the dropped scene was built but never woken, so it goes without a single
    // step.
    EXPECT_EQ(Seen(), "");

    // A scene that cannot be built fails at the switch, as it would without waiting, and the old one plays on.
    const Ptr<SceneLoad> faulty = Scene::LoadInBackground("Faulty");
    faulty->AllowActivation = false;
    RunFrames(2);
    EXPECT_FALSE(Faults::Any());
    faulty->AllowActivation = true;
    RunFrames();
    EXPECT_EQ(Faults::Take().size(), 1);
    EXPECT_TRUE(Scene::Find("/other"));
}

}
