/*
 * Drives the quest tutorials and the animated quest button through small spawned screens, and
 * checks which step is open, which colliders still take touches and which keys reach the
 * preferences. A tutorial is set up with Init, then CheckAndShowNextTutorial opens a step; the
 * same call with the step's key, or a tap on the piece it points at, ends it. The rack and menu
 * bar steps switch the other colliders off while they are open, so the tests count colliders
 * before, during and after. Finished steps are kept in one stored set of keys that the tutorials
 * share.
 */
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "features/quests/AnimatedQuestButton.h"
#include "features/quests/tutorials/DecoratePanelTutorial.h"
#include "features/quests/tutorials/MenuBarTutorial.h"
#include "features/quests/tutorials/QuestPanelTutorial.h"
#include "foundation/config/UserConfigService.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/RectTransform.h"
#include "support/game/ScreenTest.h"

namespace {

class TutorialTest : public ScreenTest {
protected:
    // This is the lowest version in the version test's table that turns a tutorial on; with a
    // lower one Init would leave it inactive and no step could be checked.
    void SetUp() override { UserConfigService::Instance()->SetString("first_install_version", "1.93.0"); }

    // Reads the set from the preferences on each call, so a test sees what was written there and
    // not what a tutorial holds in memory.
    static std::set<std::string> Stored() { return Prefs()->GetHashSet(TutorialBase::PreferenceKey); }

    // The containers are named by id, so the cells count as the first collider container and the
    // close button as the second. The highlight and dialogue parts are left out of this screen and
    // must therefore stand in the optional list.
    Handle<DecoratePanelTutorial> SpawnCatalogue(const std::string& cells)
    {
        const auto root = Spawn(R"(<UiRoot><Canvas>
            <Column id="Catalogue">)" +
                                cells + R"(</Column>
            <Row id="Controls"><Button id="CloseButton" text="Close"/></Row>
            <Box id="Tutorial" class="DecoratePanelTutorial" ColliderContainer="Catalogue" ColliderContainer2="Controls"
                 optional="DecorateTaskIndicator, ClickRackDialogueCanvas, ClickRackDialogue, ClickRackHL"/>
          </Canvas></UiRoot>)");
        RunFrames(2);
        return root->GetComponentInChildren<DecoratePanelTutorial>();
    }

    // The name goes into the markup as it is, so it must not hold a double quote. An inactive cell
    // still carries its label, like a pooled cell that is not in use.
    static std::string Cell(const std::string& name, bool active = true)
    {
        return std::string(active ? "<Box size=\"140x180\">" : "<Box size=\"140x180\" active=\"false\">") +
               R"(<Button id="AssetButton" text=")" + name + R"("/></Box>)";
    }

    // Counts by the collider's own switch and not by whether its object shows. A figure means
    // little alone; the tests compare it with one taken before a step began.
    static int CollidersOn(const Handle<SceneObject>& root)
    {
        int on = 0;
        for (const auto& collider : root->GetComponentsInChildren<BoxCollider>(true))
            on += collider->IsEnabled() ? 1 : 0;
        return on;
    }
};

}

TEST_F(TutorialTest, OnlyPlayersWhoStartedOnANewEnoughVersionSeeThem)
{
    // 1.140.2 passes because its parts are compared as numbers, 140 against 93; as text it would
    // sort below 1.93. 2.5.0 is expected to stay out in spite of its higher first number, and
    // texts without a second part must give an inactive tutorial, not an error.
    const std::pair<const char*, bool> versions[] = {{"1.92.0", false}, {"1.93.0", true}, {"1.140.2", true},
                                                     {"2.5.0", false},  {"", false},      {"7", false}};
    for (const auto& [version, active] : versions) {
        UserConfigService::Instance()->SetString("first_install_version", version);
        const auto tutorial = SceneObject::Create("Tutorial")->AddComponent<QuestPanelTutorial>();
        tutorial->Init(nullptr);
        EXPECT_EQ(tutorial->IsActived, active) << version;
    }
}

TEST(TutorialText, MarksBoldWithEitherPairAndNothingElse)
{
    EXPECT_EQ(TutorialBase::ConvertToRichText(MenuBarTutorial::QuestClickDialogueText),
              "The <b>best way</b> to grow your <b>Marivel</b> is by taking on <b>Quests</b>!");
    EXPECT_EQ(TutorialBase::ConvertToRichText("a /b\\ <<c>> d"), "a <b>b</b> <b>c</b> d");
    EXPECT_EQ(TutorialBase::ConvertToRichText("plain {{as}} it stands"), "plain {{as}} it stands");
}

TEST_F(TutorialTest, FinishingOneTutorialKeepsWhatOthersStoredSince)
{
    // With the dress-up key stored beforehand, the first check opens the go button step at once.
    Prefs()->SetHashSet(TutorialBase::PreferenceKey, {QuestPanelTutorial::DressupTutorialFinished});
    const auto tutorial = SceneObject::Create("Tutorial")->AddComponent<QuestPanelTutorial>();
    tutorial->Init(nullptr);
    tutorial->CheckAndShowNextTutorial("");
    EXPECT_EQ(tutorial->CurrentStep, QuestPanelTutorial::TaskElement40022GoBtnClicked);

    // Another tutorial ends meanwhile and stores its own key.
    auto stored = Stored();
    stored.insert("MenuBarPanelTutorialFinished");
    Prefs()->SetHashSet(TutorialBase::PreferenceKey, stored);

    // Ending the step must add to the set as it is stored now. Writing back a set read at Init
    // would drop the menu bar key, which came in later. Four keys result: the two already stored,
    // the step's own and the one for the whole tutorial.
    tutorial->CheckAndShowNextTutorial(QuestPanelTutorial::TaskElement40022GoBtnClicked);
    EXPECT_EQ(Stored(), (std::set<std::string>{"DressupTutorialFinished", "MenuBarPanelTutorialFinished",
                                               "QuestPanelTutorialFinished", "TaskElement40022GoBtnClicked"}));
}

TEST_F(TutorialTest, TheRackStepWaitsForACellThatShowsTheRack)
{
    // Plain Rack is there to show that a name merely ending in Rack does not start the step.
    const auto tutorial = SpawnCatalogue(Cell("Plain Rack") + Cell("Round Table"));
    const auto root = tutorial->GetObject()->GetTransform()->Parent()->GetObject();
    tutorial->Init(nullptr);
    const int allOn = CollidersOn(root);
    tutorial->CheckAndShowNextTutorial("");
    tutorial->CheckAndShowNextTutorial(DecoratePanelTutorial::Task40031IndicatorFinished);
    EXPECT_TRUE(tutorial->IsRecorded(DecoratePanelTutorial::Task40031IndicatorFinished));
    EXPECT_FALSE(tutorial->IsRecorded(DecoratePanelTutorial::Task40022ClickRackFinished));
    EXPECT_EQ(CollidersOn(root), allOn) << "nothing may be frozen while no cell shows the rack";

    const auto withRack = SpawnCatalogue(Cell("Plain Rack") + Cell("Elegant Rack"));
    const auto rackRoot = withRack->GetObject()->GetTransform()->Parent()->GetObject();
    withRack->Init(nullptr);
    const int rackAllOn = CollidersOn(rackRoot);
    // Nobody tells this second tutorial that the indicator step has ended, yet its first check is
    // expected to open the rack step.
    withRack->ClearStep();
    withRack->CheckAndShowNextTutorial("");
    EXPECT_EQ(withRack->CurrentStep, DecoratePanelTutorial::Task40022ClickRackFinished);
    EXPECT_EQ(CollidersOn(rackRoot), 1) << "only the rack can be tapped";
    Tap("\"Elegant Rack\"");
    // No call reports the step's key here, so the tap alone has to end the step, store the result
    // and give the other colliders back.
    EXPECT_TRUE(Stored().contains(DecoratePanelTutorial::DecoratePanelTutorialFinished));
    EXPECT_EQ(CollidersOn(rackRoot), rackAllOn);
}

// Guards against a step that holds on to the cell it found first. Such a step would leave the
// second cell frozen, the tap would do nothing and the screen would stay blocked.
TEST_F(TutorialTest, TheRackStepStartedAgainEndsOnTheCellThatNowShowsTheRack)
{
    const auto tutorial = SpawnCatalogue(Cell("Elegant Rack") + Cell("Plain Rack"));
    const auto root = tutorial->GetObject()->GetTransform()->Parent()->GetObject();
    tutorial->Init(nullptr);
    const int allOn = CollidersOn(root);
    tutorial->CheckAndShowNextTutorial("");
    tutorial->CheckAndShowNextTutorial(DecoratePanelTutorial::Task40031IndicatorFinished);
    ASSERT_EQ(tutorial->CurrentStep, DecoratePanelTutorial::Task40022ClickRackFinished);

    // The screen goes away before the rack is tapped and comes back with the list's cells showing other pieces.
    tutorial->ClearStep();
    // There is one label to a cell, in the order of the cells, so swapping the two texts moves the
    // rack from the first cell to the second while the objects stay the same, as when pooled cells
    // are filled anew.
    const auto labels = tutorial->ColliderContainer->GetComponentsInChildren<Ui::Label>();
    ASSERT_EQ(labels.size(), 2U);
    labels[0]->SetText("Plain Rack");
    labels[1]->SetText("Elegant Rack");
    tutorial->Init(nullptr);
    tutorial->CheckAndShowNextTutorial("");
    ASSERT_EQ(tutorial->CurrentStep, DecoratePanelTutorial::Task40022ClickRackFinished);
    RunFrames(2);
    Tap("\"Elegant Rack\"");
    EXPECT_TRUE(Stored().contains(DecoratePanelTutorial::DecoratePanelTutorialFinished));
    // The figure dates from before the first start, so a restart that took frozen colliders for
    // their normal state would be caught here.
    EXPECT_EQ(CollidersOn(root), allOn) << "the screen takes touches again";
}

TEST_F(TutorialTest, TheRackStepStartsOnceTheListShowsTheRackAndRingsItsCell)
{
    // The screen goes back to its kinds after a placing: the rack's pooled cell is there but hidden.
    const auto root = Spawn(R"(<UiRoot><Canvas>
        <Row id="Catalogue" anchor="bottom" height="200" gap="8">)" +
                            Cell("Plain Rack") + Cell("Elegant Rack", false) + R"(</Row>
        <Row id="Controls" anchor="top"><Button id="CloseButton" text="Close"/></Row>
        <Box id="Tutorial" class="DecoratePanelTutorial" anchor="fill" ColliderContainer="Catalogue"
             ColliderContainer2="Controls" optional="DecorateTaskIndicator, ClickRackDialogueCanvas, ClickRackDialogue">
          <Box id="ClickRackHL" active="false" border="4" borderColor="rose"/>
        </Box>
      </Canvas></UiRoot>)");
    RunFrames(2);
    const auto tutorial = root->GetComponentInChildren<DecoratePanelTutorial>();
    tutorial->Init(nullptr);
    const int allOn = CollidersOn(root);
    tutorial->CheckAndShowNextTutorial("");
    tutorial->CheckAndShowNextTutorial(DecoratePanelTutorial::Task40031IndicatorFinished);
    // A hidden cell does not count as showing the rack, although its label has the right name:
    // nothing is frozen and the ring stays off.
    EXPECT_EQ(CollidersOn(root), allOn);
    EXPECT_FALSE(tutorial->ClickRackHL->IsActiveSelf());

    // The racks are listed again; the screen's plain check now starts the step, with no help from outside.
    const auto rackCell = tutorial->ColliderContainer->Child(1);
    rackCell->GetObject()->SetActive(true);
    RunFrames(2);
    tutorial->CheckAndShowNextTutorial("");
    EXPECT_EQ(tutorial->CurrentStep, DecoratePanelTutorial::Task40022ClickRackFinished);
    EXPECT_EQ(CollidersOn(root), 1);
    RunFrames(2);
    const auto ring = Ui::RectTransform::Of(*tutorial->ClickRackHL)->WorldCorners();
    const auto cell = Ui::RectTransform::Of(*rackCell->GetObject())->WorldCorners();
    // Corner 0 is the low one in both directions and corner 2 the high one, so these four checks
    // together say that the ring encloses the cell on all sides.
    EXPECT_LT(ring[0].X, cell[0].X);
    EXPECT_LT(ring[0].Y, cell[0].Y);
    EXPECT_GT(ring[2].X, cell[2].X);
    EXPECT_GT(ring[2].Y, cell[2].Y);
    // A cell 140 wide allows a ring of less than 168, while one round both cells and their gap of
    // 8 would need at least 288.
    EXPECT_LT(ring[2].X - ring[0].X, (cell[2].X - cell[0].X) * 1.2F) << "round that cell only";
}

TEST_F(TutorialTest, TheQuestButtonShowsOneSignForItsStateAgainAfterBeingHiddenAndTellsItsAnimator)
{
    const auto root = Spawn(R"(<UiRoot><Canvas>
        <Button id="QuestButton" class="AnimatedQuestButton" icon="quest" iconId="QuestIcon">
          <Animator controller="ui/animators/QuestButton"/>
          <Row id="Signs"><Tag id="FinishSign" text="New"/><Tag id="ProgressSign" text="Progress"/></Row>
        </Button>
      </Canvas></UiRoot>)");
    const auto button = root->GetComponentInChildren<AnimatedQuestButton>();
    const auto animator = button->GetComponent<Animator>();
    RunFrames(2);
    EXPECT_EQ(animator->CurrentState(), "Still");
    button->SetCurrentState(AnimatedQuestButton::State::PROGRESS);
    button->SetCurrentState(AnimatedQuestButton::State::FINISH);
    // Two states were set in a row, but the count is 1: it follows the sign that shows now, not
    // the number of calls.
    EXPECT_EQ(animator->GetInteger(AnimatedQuestButton::READY_COUNT), 1);
    EXPECT_TRUE(button->FinishSign->IsActiveSelf());
    EXPECT_FALSE(button->ProgressSign->IsActiveSelf());
    RunSeconds(1);
    EXPECT_EQ(animator->CurrentState(), "Ready") << "a sign that shows swells the icon";
    button->GetObject()->SetActive(false);
    // The sign is switched off by hand while the button is hidden, so it can only show again below
    // if the button restores it from its state on coming back.
    button->FinishSign->SetActive(false);
    button->SetAnimated(true);
    EXPECT_FALSE(animator->GetBool(AnimatedQuestButton::ANIMATED)) << "a hidden animator is not told";
    EXPECT_TRUE(button->Animated());
    button->GetObject()->SetActive(true);
    EXPECT_TRUE(button->FinishSign->IsActiveSelf());
    button->SetAnimated(true);
    EXPECT_TRUE(animator->GetBool(AnimatedQuestButton::ANIMATED));
    button->SetAnimated(false);
    button->SetCurrentState(AnimatedQuestButton::State::NONE);
    EXPECT_EQ(animator->GetInteger(AnimatedQuestButton::READY_COUNT), 0);
    EXPECT_FALSE(button->FinishSign->IsActiveSelf());
    EXPECT_FALSE(button->ProgressSign->IsActiveSelf());
    RunSeconds(1);
    EXPECT_EQ(animator->CurrentState(), "Still");
}

TEST_F(TutorialTest, TheMenuBarHoldsItsButtonsBackUntilTheQuestButtonIsPressed)
{
    const auto root = Spawn(R"(<UiRoot><Canvas>
        <Row id="MenuBar">
          <Button id="OrderButton" text="Order"/><Button id="DressupButton" text="Dress up"/>
          <Button id="SettingsButton" text="Settings"/><Button id="QuestButton" text="Quests"/>
        </Row>
        <Box id="Tutorial" class="MenuBarTutorial" anchor="fill" optional="QuestClickDialogue">
          <Box id="Canvas" anchor="fill"><Box id="QuestClickHL" size="40"/><Label id="QuestClickText"/></Box>
        </Box>
      </Canvas></UiRoot>)");
    RunFrames(2);
    const auto tutorial = root->GetComponentInChildren<MenuBarTutorial>();
    // The first button found is the order button, whose parent is the bar itself.
    const auto bar = root->GetComponentsInChildren<Ui::Button>().front()->GetTransform()->Parent();
    tutorial->Init(bar, nullptr);
    EXPECT_FALSE(tutorial->Canvas->IsActiveSelf());
    tutorial->CheckAndShowNextTutorial("");
    EXPECT_EQ(CollidersOn(bar->GetObject()), 1) << "only the quest button";
    EXPECT_TRUE(tutorial->QuestClickHL->IsActiveSelf());
    EXPECT_EQ(tutorial->QuestClickText->Text(),
              "The <b>best way</b> to grow your <b>Marivel</b> is by taking on <b>Quests</b>!");

    // The main menu is shown again meanwhile: the step stays on screen and still ends at the press.
    tutorial->Init(bar, nullptr);
    EXPECT_TRUE(tutorial->Canvas->IsActiveSelf());
    tutorial->CheckAndShowNextTutorial("");
    EXPECT_EQ(CollidersOn(bar->GetObject()), 1);

    tutorial->CheckAndShowNextTutorial(MenuBarTutorial::QuestClickFinished);
    // All four buttons take touches again. Had the second Init noted the bar in its frozen state
    // as the normal one, just the quest button would be left on.
    EXPECT_EQ(CollidersOn(bar->GetObject()), 4);
    EXPECT_FALSE(tutorial->Canvas->IsActiveSelf());
    EXPECT_TRUE(Stored().contains(MenuBarTutorial::MenuBarPanelTutorialFinished));
}
