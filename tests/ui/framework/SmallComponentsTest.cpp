/*
 * Tries out small interface components: buttons, toggles, tweens, followers, bind actions, an
 * atlas helper and fixers of depth, size and draw order. A typical test builds a tiny object tree
 * from markup or by hand, sets the component's fields, lets frames or seconds pass, and reads back
 * the widget, animator or material it drives. Where a component works over time, the order of
 * writes and frames is part of what is tested. The popup test empties the shared controller's list
 * again, and the threshold test puts the screen's density back.
 */
#include "characters/materials/MaterialPropertyBlockSetter.h"
#include "engine/Screen.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "foundation/time/TimeManager.h"
#include "kits/canvas/Image.h"
#include "kits/widgets/Atlas.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/InputCamera.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Toggle.h"
#include "runtime/Log.h"
#include "runtime/reflection/ClassInfo.h"
#include "runtime/time/Clock.h"
#include "ui/framework/FrameworkTest.h"
#include "ui/framework/animation/MaterialColorTween.h"
#include "ui/framework/light/QOXAUIController.h"
#include "ui/framework/light/UIViewController.h"
#include "ui/framework/light/bindings/ImageBindAction.h"
#include "ui/framework/light/bindings/WidgetBindActions.h"
#include "ui/framework/viewkit/UIWindow.h"
#include "ui/framework/widgets/AnimatedActionPopover.h"
#include "ui/framework/widgets/AnimatedEmptyCallToAction.h"
#include "ui/framework/widgets/AnimatedMapButton.h"
#include "ui/framework/widgets/AnimatedOrderButton.h"
#include "ui/framework/widgets/AnimatedSwitchButton.h"
#include "ui/framework/widgets/AnimatedToggle.h"
#include "ui/framework/widgets/DynamicButton.h"
#include "ui/framework/widgets/GenericButtonWithRawImageTexts.h"
#include "ui/framework/widgets/GlintAtlasHelper.h"
#include "ui/framework/widgets/UIFollow.h"
#include "ui/framework/widgets/UIWidgetResize.h"

using testing::ElementsAre;

namespace {

// Writes its own closing into a list that the popups of a test share, so the order across several
// of them can be checked. It keeps a reference, so that list must outlive the popup.
class Popup : public IPopupViewModel {
public:
    explicit Popup(std::string name, std::vector<std::string>& said) : Name(std::move(name)), _said(said) {}
    void Init(const Value&) override {}
    void OnUIClosed() override { _said.push_back(Name + " closed"); }
    const std::string Name;

private:
    std::vector<std::string>& _said;
};

class SmallComponents : public FrameworkTest {};

}

TEST(QOXAUIController, APopupWaitsForTheOneOpenAndEachQueuedOneForTheNext)
{
    auto& controller = QOXAUIController::Instance();
    std::vector<std::string> said;
    const auto first = New<Popup>("first", said), second = New<Popup>("second", said),
               third = New<Popup>("third", said);
    controller.ShowViewModel(first);
    controller.ShowViewModel(second);
    controller.ShowViewModel(third);
    // Popups do not stack: the first is enabled and listed, and the other two wait for it to close
    // without being listed.
    EXPECT_TRUE(first->Enabled);
    EXPECT_FALSE(second->Enabled) << "waits for the first";
    EXPECT_THAT(controller.PopupViewList, ElementsAre(first));

    // Closing the first wakes both waiting popups. The second opens, and the third finds it open
    // and waits once more, so the list goes from the first alone to the second alone.
    controller.CloseViewModel(first);
    EXPECT_FALSE(first->Enabled);
    EXPECT_TRUE(second->Enabled);
    EXPECT_FALSE(third->Enabled) << "queued again, on the second";
    EXPECT_THAT(controller.PopupViewList, ElementsAre(second));
    controller.CloseViewModel(second);
    EXPECT_TRUE(third->Enabled);
    controller.CloseViewModel(third);
    EXPECT_THAT(said, ElementsAre("first closed", "second closed", "third closed"));
    EXPECT_TRUE(controller.PopupViewList.empty());

    // A null view model ends in a reported fault and leaves nothing open. Take fetches the fault
    // so that its text can be compared.
    controller.ShowViewModel(nullptr);
    EXPECT_THAT(Faults::Take(), ElementsAre(testing::HasSubstr("view model has to be added IUIControllerViewModel")));
}

TEST_F(SmallComponents, ARawImageButtonFillsWhatItHasAndTellsItsId)
{
    const auto button = Spawn(R"(<Object name="Reward"><UI.Elements.GenericButtonWithRawImageTexts id="gem_5"/>
        <Object name="A"><Canvas.Image/></Object><Object name="B"><Canvas.Image/></Object>
        <Label name="Amount"/></Object>)")
                            ->GetComponent<UI::Elements::GenericButtonWithRawImageTexts>();
    button->images = {button->GetTransform()->Find("A")->GetComponent<Canvas::Image>(),
                      button->GetTransform()->Find("B")->GetComponent<Canvas::Image>()};
    button->tmpTexts = {button->GetTransform()->Find("Amount")->GetComponent<Ui::Label>()};
    // Hidden beforehand, so that the active state found below can only come from Set.
    button->GetObject()->SetActive(false);
    std::vector<Handle<Texture>> textures;
    // The widths 4, 6 and 8 tell the textures apart. Three textures meet two images, and two texts
    // meet one label; the surplus of each is passed over.
    for (const int width : {4, 6, 8})
        textures.push_back(NewThing<Texture2D>(width, 2));
    std::string pressed;
    button->Set([&](const std::string& id) { pressed = id; }, textures, {"x5", "unused"});
    EXPECT_TRUE(button->GetObject()->IsActiveSelf());
    EXPECT_EQ(button->images[1]->GetSprite()->Source, textures[1]);
    EXPECT_EQ(button->images[1]->GetSprite()->Area.Width, 6) << "the whole texture";
    EXPECT_EQ(button->tmpTexts[0]->Text(), "x5");
    button->OnPressButton();
    EXPECT_EQ(pressed, "gem_5");

    // A second fill with fewer textures replaces the first image's sprite; the second image still shows its own.
    const auto first = button->images[0]->GetSprite(), second = button->images[1]->GetSprite();
    button->Set({}, {textures[2]}, {});
    // Reached through the handle taken before the second fill, since the image itself no longer
    // leads to its old sprite.
    EXPECT_TRUE(first->IsDoomed());
    EXPECT_EQ(button->images[0]->GetSprite()->Source, textures[2]);
    EXPECT_EQ(button->images[1]->GetSprite(), second);
    EXPECT_FALSE(second->IsDoomed()) << "still shown by the second image";
}

TEST_F(SmallComponents, AMapButtonsCountReachesItsAnimatorOnlyWhileItShows)
{
    const auto object = Spawn(R"(<Object name="Map"><Animator/><AnimatedMapButton/></Object>)");
    const auto button = object->GetComponent<AnimatedMapButton>();
    button->SetReadyCount(3);
    EXPECT_EQ(button->ReadyCount(), 3);
    object->SetActive(false);
    // The 5 is not stored either: ReadyCount still gives the 3 that was written while the button
    // showed.
    button->SetReadyCount(5);
    EXPECT_EQ(button->ReadyCount(), 3) << "dropped while hidden";
}

// An action bubble fires the trigger of each new state, once: a piece's five, and a shopper's, whose three asking
// states share "cleanup_appear".
TEST_F(SmallComponents, AnActionBubbleFiresTheTriggerOfEachNewStateOnce)
{
    const auto object = Spawn(
        R"(<Object name="Bubble"><Animator controller="animators/ActionPopover"/><AnimatedActionPopover/></Object>)");
    const auto bubble = object->GetComponent<AnimatedActionPopover>();
    const auto animator = object->GetComponent<Animator>();
    bubble->Animator = animator;
    // Reads and clears in one go. For a trigger, GetBool tells whether it is still pending, and
    // the reset makes the next call report only what was fired since. No frame runs in between, so
    // the animator has no chance to use a trigger up before it is read.
    const auto fired = [&] {
        std::string names;
        for (const char* name : {"none", "coin_appear", "cleanup_appear", "waiting", "soldout_appear"}) {
            if (animator->GetBool(name))
                names += std::string(names.empty() ? "" : " ") + name;
            animator->ResetTrigger(name);
        }
        return names;
    };
    bubble->SetState(FurniturePopoverState::Waiting);
    EXPECT_EQ(fired(), "waiting");
    bubble->SetState(FurniturePopoverState::Waiting);
    EXPECT_EQ(fired(), "") << "the same state fires nothing";
    // Each state here differs from the one before it, Waiting being the last one set above, so
    // every step has to fire. None counts as a state like the others and has its own trigger.
    for (const auto& [state, name] : {std::pair{FurniturePopoverState::Coin, "coin_appear"},
                                      {FurniturePopoverState::CleanUp, "cleanup_appear"},
                                      {FurniturePopoverState::SoldOut, "soldout_appear"},
                                      {FurniturePopoverState::None, "none"}}) {
        bubble->SetState(state);
        EXPECT_EQ(fired(), name);
    }
    // Advice, Assist and VideoAd follow one another and each fires "cleanup_appear" again. What is
    // compared is therefore the state, not the trigger's name; comparing names would leave the
    // second and third step silent.
    for (const auto& [state, name] : {std::pair{CharacterPopoverState::Advice, "cleanup_appear"},
                                      {CharacterPopoverState::Assist, "cleanup_appear"},
                                      {CharacterPopoverState::VideoAd, "cleanup_appear"},
                                      {CharacterPopoverState::Waiting, "waiting"},
                                      {CharacterPopoverState::None, "none"}}) {
        bubble->SetStateCharacter(state);
        EXPECT_EQ(fired(), name);
    }

    // The shipped bubbles pop in by their entrance and have no animator: the states are still kept.
    bubble->Animator = {};
    bubble->SetState(FurniturePopoverState::Coin);
    bubble->SetStateCharacter(CharacterPopoverState::Assist);
    EXPECT_EQ(bubble->State(), FurniturePopoverState::Coin);
    EXPECT_EQ(bubble->StateCharacter(), CharacterPopoverState::Assist);
    // The animator is still on the object, but the bubble no longer points to it, so none of its
    // triggers is set.
    EXPECT_EQ(fired(), "");
}

// The order button's animation gets the count of the ready slots while the button shows; a count written while it is
// hidden is dropped, and the animator keeps the last one it got.
TEST_F(SmallComponents, AnOrderButtonsCountReachesItsAnimatorOnlyWhileItShows)
{
    const auto object =
        Spawn(R"(<Object name="Order"><Animator controller="animators/ReadyCount"/><AnimatedOrderButton/></Object>)");
    const auto button = object->GetComponent<AnimatedOrderButton>();
    const auto animator = object->GetComponent<Animator>();
    button->SetReadyCount(2);
    EXPECT_EQ(button->ReadyCount(), 2);
    // The constant and the literal "ready_count" read at the end are expected to reach the same
    // parameter of the controller.
    EXPECT_EQ(animator->GetInteger(AnimatedOrderButton::READY_COUNT), 2);
    object->SetActive(false);
    button->SetReadyCount(4);
    // Shown again before anything is read: the 4 must not come through late, when the button
    // returns, either.
    object->SetActive(true);
    EXPECT_EQ(button->ReadyCount(), 2) << "dropped while hidden";
    EXPECT_EQ(animator->GetInteger("ready_count"), 2);
}

// An empty place's call to action turns its animator's "active" on as it starts, and each flag reaches the animator
// only when it changes: a flag set on the animator by another hand stays until the call's own value changes.
TEST_F(SmallComponents, AnEmptyPlacesCallToActionStartsActiveAndPassesOnlyChanges)
{
    const auto object = Spawn(
        R"(<Object name="Empty"><Animator controller="animators/CallToAction"/><AnimatedEmptyCallToAction/></Object>)");
    const auto call = object->GetComponent<AnimatedEmptyCallToAction>();
    const auto animator = object->GetComponent<Animator>();
    EXPECT_FALSE(animator->GetBool("active")) << "not before it starts";
    // One frame is enough for the component to start, and starting is what turns the flag on.
    RunFrames(1);
    EXPECT_TRUE(call->Active());
    EXPECT_TRUE(animator->GetBool("active"));

    // The animator's flag is cleared without the component knowing. Its own value is still true,
    // so SetActive(true) sees no change and writes nothing. Only the round through false and back
    // to true further down brings the two in line again.
    animator->SetBool("active", false);
    call->SetActive(true);
    EXPECT_FALSE(animator->GetBool("active")) << "the same value changes nothing";
    call->SetShowing(true);
    EXPECT_TRUE(animator->GetBool("showing"));
    call->SetActive(false);
    call->SetActive(true);
    EXPECT_TRUE(animator->GetBool("active"));
    call->SetShowing(false);
    EXPECT_FALSE(animator->GetBool("showing"));
}

TEST_F(SmallComponents, ASwitchButtonScalesItsPanelAndTurnsBackMidway)
{
    const auto root = Spawn(R"(<Object name="Switch"><Button/><AnimatedSwitchButton Duration="0.3"/>
        <Object name="Panel"/></Object>)");
    const auto button = root->GetComponent<AnimatedSwitchButton>();
    const auto panel = root->GetTransform()->Find("Panel")->GetObject();
    // The panel is active as spawned. With the target set, the first frames bring it in line with
    // the switch, which starts turned off.
    button->TargetSwitchObject = panel;
    RunFrames();
    EXPECT_FALSE(panel->IsActiveSelf());

    button->OnButtonClicked();
    EXPECT_TRUE(panel->IsActiveSelf());
    // 0.1 of the 0.3 seconds leaves the change unfinished, so the scale has to lie strictly
    // between 0 and 1.
    RunSeconds(0.1);
    EXPECT_TRUE(button->IsInTransition());
    const float midway = panel->GetTransform()->LocalScale().X;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1);
    // The state turns at the click itself, while the scale follows over the next frames. Shrinking
    // has to begin at the present scale; beginning at 1 would make the panel jump larger first.
    button->OnButtonClicked();
    EXPECT_EQ(button->State, AnimatedSwitchButton::SwitchButtonState::Off);
    RunFrames();
    EXPECT_LE(panel->GetTransform()->LocalScale().X, midway) << "shrinks from where it stood";
    // Longer than the whole 0.3 seconds, so the shrinking is over. The panel is still active until
    // then, or the shrinking could not be seen.
    RunSeconds(0.5);
    EXPECT_FALSE(panel->IsActiveSelf());

    // With CanToggleOff false a click still opens a closed panel but does nothing to an open one.
    // The first click below opens the panel closed just above, the second one has to leave it at
    // full scale.
    button->CanToggleOff = false;
    button->OnButtonClicked();
    RunSeconds(0.5);
    button->OnButtonClicked();
    RunSeconds(0.5);
    EXPECT_TRUE(panel->IsActiveSelf()) << "stays open";
    EXPECT_FLOAT_EQ(panel->GetTransform()->LocalScale().X, 1);
}

TEST_F(SmallComponents, AToggleSlidesItsDotAndShowsItsState)
{
    const auto root = Spawn(R"(<Object name="Toggle">
        <AnimatedToggle BoxOnSpriteName="check" DotOnSpriteName="gem" BoxOffSpriteName="lock"
            DotOffSpriteName="coin"/>
        <Sprite name="Box"/><Sprite name="Dot"/>
        <Object name="OnMark"/><Object name="OffMark"/></Object>)");
    const auto widget = root->AddComponent<Ui::Toggle>();
    const auto toggle = root->GetComponent<AnimatedToggle>();
    toggle->Box = root->GetTransform()->Find("Box")->GetComponent<Ui::Sprite>();
    toggle->Dot = root->GetTransform()->Find("Dot")->GetComponent<Ui::Sprite>();
    toggle->On = root->GetTransform()->Find("OnMark");
    toggle->Off = root->GetTransform()->Find("OffMark");
    // The markers stand at -20 and 20, so the sign of the dot's X tells which of them it went to.
    toggle->On->SetLocalPosition({-20, 0, 0});
    toggle->Off->SetLocalPosition({20, 0, 0});
    int changes = 0;
    toggle->OnChange = [&] { ++changes; };
    RunFrames();

    // Switching the plain toggle is enough: the animated one on the same object takes over the
    // value and raises OnChange once.
    widget->SetOn(true);
    EXPECT_TRUE(toggle->Value());
    EXPECT_EQ(changes, 1);
    // The sprite is swapped within the same call. The slide takes time, hence the half second
    // before the dot's place is read.
    EXPECT_EQ(toggle->Dot->SpriteName(), "gem");
    RunSeconds(0.5);
    EXPECT_NEAR(toggle->Dot->GetTransform()->LocalPosition().X, 20, 0.01) << "on goes to the off marker's place";
    EXPECT_NEAR(toggle->Dot->GetTransform()->LocalScale().X, 1, 0.01);

    // The other way in: the value is set on the animated toggle itself. The dot travels to the On
    // marker at -20, and the box takes its off picture, "lock".
    toggle->SetValue(false);
    RunSeconds(0.5);
    EXPECT_NEAR(toggle->Dot->GetTransform()->LocalPosition().X, -20, 0.01);
    EXPECT_EQ(toggle->Box->SpriteName(), "lock");
}

TEST_F(SmallComponents, AColourPulseRunsOnceBetweenItsEndsAndStopsWhite)
{
    const auto character = Spawn(R"(<Object name="Character"><Vessa.Vorn.MaterialPropertyBlockSetter/>
        <Object name="Body"><MaterialColorTween From="#FF0000" To="#0000FF"/></Object></Object>)");
    const auto setter = character->GetComponent<Vessa::Vorn::MaterialPropertyBlockSetter>();
    const auto pulse = character->GetTransform()->Find("Body")->GetComponent<MaterialColorTween>();
    // Stopping paints the character white, but only when a pulse was running. Clear is what the
    // setter holds before anything has coloured it, so a stray white would show here.
    pulse->StopColorTween();
    EXPECT_EQ(setter->GetColor(), Color::Clear) << "nothing was running: the colour stays";

    pulse->StartColorTween();
    EXPECT_TRUE(pulse->IsTweening());
    EXPECT_EQ(pulse->MC, setter) << "the nearest changer above it";
    // The first colour is put on by the start itself; no frame has run yet.
    EXPECT_EQ(setter->GetColor(), Color::Parse("#FF0000"));
    // From red to blue the blue part climbs from 0 to 1, so it serves as a measure of how far the
    // pulse has come.
    RunSeconds(0.8);
    const Color midway = setter->GetColor();
    EXPECT_GT(midway.B, 0.1f);
    EXPECT_LT(midway.B, 0.9f);
    // Were the pulse begun afresh here, the colour would go back to red and its blue part would
    // fall below the value just read.
    pulse->StartColorTween();
    RunFrames();
    EXPECT_GE(setter->GetColor().B, midway.B) << "a second start changes nothing";
    RunSeconds(1.5);
    EXPECT_LT(setter->GetColor().B, 1) << "on its way back";

    pulse->StopColorTween();
    EXPECT_FALSE(pulse->IsTweening());
    // The pulse counts as ended at once, while the colour is given time to arrive at white.
    RunSeconds(0.5);
    EXPECT_EQ(setter->GetColor(), Color::White);
}

TEST_F(SmallComponents, ADynamicButtonCountsDownToItsEndAndThenKeepsItsLastText)
{
    const auto root = Spawn(R"(<Object name="Deal"><DynamicButton/><Label name="Timer"/></Object>)");
    const auto button = root->GetComponent<DynamicButton>();
    const auto timer = root->GetTransform()->Find("Timer")->GetComponent<Ui::Label>();
    button->TimerText = timer;
    button->TimerContainer = timer->GetObject();
    // The countdown runs on the game's clock, here a day ahead of the device's.
    const auto clock = TimeManager::Instance();
    ASSERT_TRUE(clock);
    clock->AddDay(1);
    int clicks = 0;
    // The end is reckoned from the same clock. A button that read the device's time would find a
    // day and 30 seconds left here, not 30 seconds.
    button->Init("deal_3", "", [&] { ++clicks; }, clock->CurrentTime().AddSeconds(30));
    EXPECT_TRUE(timer->GetObject()->IsActiveSelf());
    using newframework::UIViewController;
    // OnTick is called by hand, so no frame passes and the time left is exact: 30 seconds, then 30
    // - 25 = 5, then 5 - 10 = -5, which is past the end and writes no new text.
    button->OnTick(0);
    EXPECT_EQ(timer->Text(), UIViewController::GetTimeDisplay(TimeSpan::FromSeconds(30)));
    clock->LastUpdateTime = clock->LastUpdateTime.AddSeconds(25);
    button->OnTick(0);
    EXPECT_EQ(timer->Text(), UIViewController::GetTimeDisplay(TimeSpan::FromSeconds(5)));
    clock->LastUpdateTime = clock->LastUpdateTime.AddSeconds(10);
    button->OnTick(0);
    EXPECT_EQ(timer->Text(), UIViewController::GetTimeDisplay(TimeSpan::FromSeconds(5))) << "the last text stays";
    button->OnClick();
    EXPECT_EQ(clicks, 1);

    // The same button is set up a second time. Without an end its timer container is hidden, and
    // the handler is empty, so the click that follows has to get by with nothing to call.
    button->Init("deal_3", "", {});
    EXPECT_FALSE(timer->GetObject()->IsActiveSelf()) << "no end, no countdown";
    button->OnClick();

    button->Icon = SceneObject::Create("Icon")->AddComponent<Ui::Picture>();
    button->Init("deal_4", "Images/2x/SpecialDeal/icon/none.png", {});
    RunFrames(2);
    EXPECT_EQ(button->Icon->Alpha(), 1) << "an icon on its way leaves the button as it was";
}

// The models on and under a render-queue modifier are drawn just behind its widget, or just in front of it; their queue
// is written again only when the widget's draw call has moved.
TEST_F(SmallComponents, ARenderQueueModifierKeepsItsModelsNextToItsWidget)
{
    const auto root = Spawn(R"(<Object name="Holder"><Label id="Tag"/>
        <Object name="Models"><RenderQueueModifier Target="Tag" Type="Back"/>
          <Model mesh="shapes/Cube" materials="shapes/Painted"/><Model mesh="shapes/Cube" materials="shapes/Painted"/>
        </Object></Object>)");
    const auto tag = root->GetTransform()->Find("Tag")->GetComponent<Ui::Label>();
    const auto models = root->GetTransform()->Find("Models")->GetObject()->GetComponentsInChildren<Renderer>();
    ASSERT_EQ(models.size(), 2u);
    // Reads the queue from each model's first shared material, which is where the modifier writes
    // it. The markup names one material for both models, yet further down 1234 written to the
    // first does not show on the second, so by then each has a material of its own.
    const auto queues = [&] {
        std::vector<int> found;
        for (const auto& model : models)
            found.push_back(model->SharedMaterials.front()->RenderQueue());
        return found;
    };
    const std::vector<int> before = queues();
    RunFrames(2);
    EXPECT_EQ(queues(), before) << "nothing is written before the widget has been drawn";

    // Sets the widget's draw queue by hand, so nothing has to be drawn. Type "Back" puts the
    // models one below it: 3000 gives 2999, and 3100 further down gives 3099.
    tag->SetDrawnQueue(3000);
    RunFrames(2);
    EXPECT_THAT(queues(), testing::Each(2999));
    // A value from outside shows whether the modifier writes every frame; if it did, 2999 would be
    // back after the next one. The 1234 is replaced only when the widget's queue moves to 3100.
    models[0]->SharedMaterials.front()->SetRenderQueue(1234);
    RunFrames(2);
    EXPECT_EQ(queues(), (std::vector{1234, 2999})) << "the widget's queue has not moved, so nothing is rewritten";
    tag->SetDrawnQueue(3100);
    RunFrames(2);
    EXPECT_THAT(queues(), testing::Each(3099));
}

// Sparkles over a card are drawn over it, as the modifier asks, although a picture under the card has the card drawn
// in a later draw call than the widgets' first, in whose queue the sparkles would be drawn left to themselves.
TEST_F(SmallComponents, ARenderQueueModifierDrawsItsParticlesOverItsWidgetWhateverCameBefore)
{
    // The sparkles do not move (speed 0) and live for 30 seconds, so they are still in place at
    // the second capture, about a second in. Their area is 240 wide on a card of 300, so even a
    // sparkle of 24 at the rim, reaching 120 + 12 = 132 from the middle, stays within the card's
    // 150.
    const auto root = Spawn(R"(<UiRoot><Canvas>
        <Picture id="Backdrop" size="600"/>
        <Box id="Card" size="300" color="#FFF">
          <Box id="Sparkles" anchor="center" size="1">
            <ParticleSystem flat="true" burst="80" speed="0, 0" area="240, 240, 0" size="24, 24" lifetime="30, 30"
                            spin="0" drag="0" colors="#F00"/>
            <RenderQueueModifier Target="Card"/>
          </Box>
        </Box>
      </Canvas></UiRoot>)");
    root->GetTransform()
        ->FindDescendant("Backdrop")
        ->GetComponent<Ui::Picture>()
        ->SetMainTexture(NewThing<Texture2D>(Image(4, 4, Color32::From(Color::Blue))));
    // The card's draw call is known once the widgets have been drawn, and the sparkles take it in the next step.
    RunSeconds(0.5);
    // The image is thrown away: this capture is made for the drawing it brings about, which gives
    // the card its queue. The second one is the one that is read.
    Graphics::CaptureScreen();
    RunSeconds(0.5);
    const Image screen = Graphics::CaptureScreen();
    int red = 0;
    for (int y = -120; y < 120; ++y)
        for (int x = -120; x < 120; ++x) {
            // Counts over the middle 240 by 240 pixels. The white card fails on green and blue,
            // the blue backdrop fails on red, so neither is counted. The 300 asked for below is a
            // small part of these 57600 pixels and leaves plenty of room for sparkles that
            // overlap.
            const Color32 pixel = screen.At(screen.Width / 2 + x, screen.Height / 2 + y);
            red += pixel.R > 200 && pixel.G < 150 && pixel.B < 150;
        }
    EXPECT_GT(red, 300) << "the sparkles show over the white card";
}

// A picture bound to an empty name stays as it was; a text bound to no value shows none.
TEST_F(SmallComponents, AnEmptyPictureNameChangesNothingAndNoValueShowsNoText)
{
    const auto root = Spawn(R"(<Canvas><Image id="Icon" size="40x40"/><Label id="Said" text="Hello"/></Canvas>)");
    const auto icon = root->GetTransform()->FindDescendant("Icon")->GetComponent<Canvas::Image>();
    const auto said = root->GetTransform()->FindDescendant("Said")->GetComponent<Ui::Label>();
    ImageBindAction image;
    // A real picture comes first, so that the empty name has something it could wrongly clear.
    image.OnValueChanged(icon, Value("coin"));
    ASSERT_EQ(icon->SpriteName(), "coin");
    image.OnValueChanged(icon, Value(""));
    EXPECT_EQ(icon->SpriteName(), "coin");
    EXPECT_EQ(icon->Alpha(), 1);

    TextBindAction text;
    // The label starts with "Hello", so an empty text can only come from the binding. A missing
    // value clears a text, whereas the empty name above left the picture alone.
    text.OnValueChanged(said, Value(), {});
    EXPECT_EQ(said->Text(), "");
}

// A loading ring fills along its curve in its duration, empties back in the next, and so on.
TEST_F(SmallComponents, ALoadingRingFillsAndEmptiesInTurn)
{
    const auto root = Spawn(R"(<Canvas><Sprite id="Ring" sprite="gem" size="40x40"/>
        <UI.Elements.LoadingIconAnimation LoadingIcon="Ring" AnimationDuration="0.5"/></Canvas>)");
    const auto ring = root->GetTransform()->FindDescendant("Ring")->GetComponent<Ui::Sprite>();
    std::vector<float> fills;
    // Read every 0.25 seconds, half of the 0.5 the ring takes one way, so the ideal values are
    // 0.5, 1, 0.5 and 0. The tolerances allow for the curve and for the length of a frame, and are
    // wider halfway than at the ends.
    for (int step = 0; step < 4; ++step) {
        RunSeconds(0.25);
        fills.push_back(ring->FillAmount());
    }
    EXPECT_NEAR(fills[0], 0.5f, 0.15f);
    EXPECT_NEAR(fills[1], 1, 0.1f) << "full after its duration";
    EXPECT_NEAR(fills[2], 0.5f, 0.15f) << "emptying";
    EXPECT_NEAR(fills[3], 0, 0.1f);
}

TEST_F(SmallComponents, AnAtlasIsRefilledFromASheetFileAndABrokenOneIsNamed)
{
    const auto atlas = SceneObject::Create("Glints")->AddComponent<Ui::Atlas>();
    std::vector<std::string> warnings;
    // Other kinds of log entry are left out, so they cannot upset the exact comparisons of the
    // list below.
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        if (entry.Kind == LogKind::Warning)
            warnings.push_back(entry.Text);
    });
    GlintAtlasHelper::LoadSpriteDataFromFile(atlas, "atlases/GlintSheet.json");
    ASSERT_EQ(atlas->Entries().size(), 2u);
    EXPECT_EQ(atlas->Entries()[0].Name, "moon");
    EXPECT_EQ(atlas->FindEntry("star")->Width, 16);

    // A missing file and a null atlas are both passed over without a warning. The warning is for a
    // sheet whose text cannot be parsed, and it names that sheet.
    GlintAtlasHelper::LoadSpriteDataFromFile(atlas, "atlases/Missing.json");
    GlintAtlasHelper::LoadSpriteDataFromFile(nullptr, "atlases/GlintSheet.json");
    EXPECT_TRUE(warnings.empty());
    GlintAtlasHelper::LoadSpriteDataFromFile(atlas, "atlases/GlintBroken.json");
    EXPECT_THAT(warnings, testing::ElementsAre("Unable to parse Json file: atlases/GlintBroken.json"));
    EXPECT_EQ(atlas->Entries().size(), 2u) << "a sheet that cannot be read leaves the atlas as it was";
}

TEST_F(SmallComponents, ASheetKeepsAKnownNameWholeAndTakesTheBordersOfItsLastOldEntry)
{
    const auto atlas = SceneObject::Create("Glints")->AddComponent<Ui::Atlas>();
    // Two old entries whose names differ from the sheet's "star.png" in letter case alone. Their
    // left borders, 1 and 7, tell which of them the new entry takes its border from: 7, the last
    // one.
    Ui::SpriteEntry first{"Star.png"};
    first.BorderLeft = 1;
    Ui::SpriteEntry last{"STAR.PNG"};
    last.BorderLeft = 7;
    atlas->SetEntries({first, last});
    // Padding is the part trimmed off around the picture. For the star, left and top are the
    // offset 2 and 3, right is 20 - 2 - 16 = 2 and bottom is 22 - 3 - 16 = 3. The moon has an
    // offset of 1 and 1 but no sourceSize, and then the offset is not used either.
    GlintAtlasHelper::LoadSpriteData(atlas, R"({"frames": {"star.png": {"frame": {"x": 0, "y": 0, "w": 16, "h": 16},
        "spriteSourceSize": {"x": 2, "y": 3, "w": 16, "h": 16}, "sourceSize": {"w": 20, "h": 22}},
        "moon.png": {"frame": {"x": 16, "y": 0, "w": 8, "h": 8}, "spriteSourceSize": {"x": 1, "y": 1, "w": 8, "h": 8}}}})");
    const Ui::SpriteEntry* star = atlas->FindEntry("star.png");
    ASSERT_NE(star, nullptr) << "an old entry of the name keeps its extension";
    EXPECT_EQ(star->BorderLeft, 7);
    EXPECT_EQ(std::tuple(star->PaddingLeft, star->PaddingRight, star->PaddingTop, star->PaddingBottom),
              std::tuple(2, 2, 3, 3));
    // A name the atlas did not have before loses its extension, so "moon.png" is looked up as
    // "moon".
    const Ui::SpriteEntry* moon = atlas->FindEntry("moon");
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(std::tuple(moon->PaddingLeft, moon->PaddingRight, moon->PaddingTop, moon->PaddingBottom),
              std::tuple(0, 0, 0, 0))
        << "without the untrimmed size no padding";

    const auto material = atlas->SpriteMaterial();
    // The number of textures picks the shader. Two turn Colored into Masked, one turns Masked into
    // Colored, and a number at the end, such as the 2, is carried over. In the last case the
    // shader already suits a single texture, so its name stays.
    const struct {
        const char* Before;
        int Textures;
        const char* After;
    } cases[] = {{"Unlit/Transparent Colored 2", 2, "Unlit/Transparent Masked 2"},
                 {"Unlit/Transparent Masked", 1, "Unlit/Transparent Colored"},
                 {"Unlit/Transparent Colored 3", 1, "Unlit/Transparent Colored 3"}};
    for (const auto& [before, count, after] : cases) {
        material->SetShader(Shader::Find(before));
        // Stops here, naming the shader, when it cannot be found; further down its name is read
        // through the pointer.
        ASSERT_NE(material->GetShader(), nullptr) << before;
        std::vector<Handle<Texture2D>> textures;
        for (int i = 0; i < count; ++i)
            textures.push_back(NewThing<Texture2D>(4, 4));
        GlintAtlasHelper::LoadAtlasTextures(atlas, textures);
        EXPECT_EQ(material->GetShader()->Name, after) << before;
        EXPECT_EQ(material->MainTexture(), textures[0]);
        // The second texture is the mask. With one texture there is none to look for.
        if (count > 1)
            EXPECT_EQ(material->GetTexture(PropertyId("_Mask")), textures[1]);
    }
}

TEST_F(SmallComponents, ABackgroundFitsItsLabelAndPaddingAtFirstAndWhenThePaddingChanges)
{
    const auto root = SceneObject::Create("Tag");
    const auto resize = root->AddComponent<UIWidgetResize>();
    resize->Label = SceneObject::Create("Text", root->GetTransform())->AddComponent<Ui::Label>();
    resize->Background = SceneObject::Create("Back", root->GetTransform())->AddComponent<Ui::Label>();
    resize->Label->SetDimensions(80, 20);
    resize->Background->SetDimensions(10, 30);
    // The label's 80 plus 4 and 10 makes a background 94 wide. The uneven padding also moves its
    // middle, by (10 - 4) / 2 = 3 to the right.
    resize->Padding = {.Left = 4, .Right = 10, .Top = 2, .Bottom = 2};
    resize->Style = UIWidgetResize::Styles::Horizontal;
    RunFrames(1);
    EXPECT_EQ(resize->Background->Width(), 94);
    EXPECT_EQ(resize->Background->Height(), 30) << "a horizontal fit keeps the height";
    EXPECT_FLOAT_EQ(resize->Background->GetTransform()->LocalPosition().X, 3);

    // A new label size is not followed by itself. ResizeNow asks for a fit, and the width becomes
    // 100 + 4 + 10 = 114.
    resize->Label->SetDimensions(100, 20);
    RunFrames(1);
    EXPECT_EQ(resize->Background->Width(), 94) << "only when asked to";
    resize->ResizeNow = true;
    RunFrames(1);
    EXPECT_EQ(resize->Background->Width(), 114);
    // No ResizeNow is set this time: the changed padding, here together with a new style, brings
    // the fit about. The width is 100 + 0 + 10 = 110, the height 20 + 2 + 2 = 24.
    resize->Padding.Left = 0;
    resize->Style = UIWidgetResize::Styles::Both;
    RunFrames(1);
    EXPECT_EQ(resize->Background->Width(), 110);
    EXPECT_EQ(resize->Background->Height(), 24);

    resize->Style = UIWidgetResize::Styles::Vertical;
    resize->Label->SetDimensions(60, 40);
    // A fit across would put the background at (10 - 0) / 2 = 5, so the 9 shows that a vertical
    // one leaves X alone. The label's new width of 60 is ignored as well, and the height becomes
    // 40 + 2 + 2 = 44.
    resize->Background->GetTransform()->SetLocalPosition({9, 0, 0});
    resize->ResizeNow = true;
    RunFrames(1);
    EXPECT_EQ(resize->Background->Width(), 110) << "an upright fit keeps the width";
    EXPECT_FLOAT_EQ(resize->Background->GetTransform()->LocalPosition().X, 9) << "and the place across";
    EXPECT_EQ(resize->Background->Height(), 44);
}

TEST_F(SmallComponents, AnAspectScalerShrinksOnceAndKeepsItsRectangleWhereItWas)
{
    const auto root = Spawn(R"(<Box size="100x50"><AspectRatioScaler referenceRatio="r9x16"/></Box>)",
                            newframework::UIViewController::GetLayer(newframework::UILayer::Middle));
    const auto rect = root->GetComponent<Ui::RectTransform>();
    const Vector2 pivot = rect->Pivot();
    const float y = root->GetTransform()->LocalPosition().Y;
    // Three frames and not one: a correction made anew in each frame would add up and miss the
    // values below.
    RunFrames(3);
    // What the screen's aspect has over 1.5 comes off the scale, and twice that is added to the
    // pivot. For 0.25 the scale is 0.75, the pivot rises by 0.5, and the place rises by 50 * 0.5 =
    // 25, which makes up for the pivot's shift in a box 50 high. The assertion makes sure the
    // difference is large enough to notice.
    const float difference = Screen::Aspect() - 1.5f;
    ASSERT_GT(difference, 0.1f);
    EXPECT_FLOAT_EQ(root->GetTransform()->LocalScale().X, 1 - difference);
    EXPECT_FLOAT_EQ(rect->Pivot().Y, pivot.Y + 2 * difference);
    EXPECT_NEAR(root->GetTransform()->LocalPosition().Y, y + 50 * 2 * difference, 1e-3f) << "the rectangle stays";
}

TEST_F(SmallComponents, AFollowerHidesAndStaysWhileItsTargetIsOffTheScreenAndComesBackWithIt)
{
    const auto eye = SceneObject::Create("Eye");
    eye->Tag = "MainCamera";
    const auto main = eye->AddComponent<Camera>();
    // The target is placed through this camera, so the test stops here if another one is the main
    // camera.
    ASSERT_EQ(Camera::Main(), main);
    const auto target = SceneObject::Create("Target")->GetTransform();
    // Places the target by its share of the screen's width, 0 being the left edge and 1 the right.
    // So 1.05 is just outside and still shown, while 1.2 is far enough out to hide the label.
    const auto at = [&](float x) { target->SetPosition(main->ViewportToWorldPoint({x, 0.5f, 10})); };
    const auto root =
        Spawn(R"(<Label text="Over it"/>)", newframework::UIViewController::GetLayer(newframework::UILayer::Middle));
    const auto label = root->GetComponent<Ui::Label>();
    root->AddComponent<UIFollow>()->Target = target;
    at(1.05f);
    RunFrames(2);
    EXPECT_EQ(label->Alpha(), 1) << "a little past the edge still counts";
    const Vector3 shown = root->GetTransform()->Position();
    EXPECT_FLOAT_EQ(shown.Z, -0.00625f);

    at(1.2f);
    RunFrames(1);
    // The label is hidden through its alpha. The follower goes on running meanwhile, so it can
    // bring the label back by itself when the target returns.
    EXPECT_EQ(label->Alpha(), 0);
    EXPECT_EQ(root->GetTransform()->Position(), shown) << "it stays where it was";
    // The middle of the screen lies to the left of 1.05, where the label was last placed, so its X
    // has to become smaller.
    at(0.5f);
    RunFrames(1);
    EXPECT_EQ(label->Alpha(), 1);
    EXPECT_LT(root->GetTransform()->Position().X, shown.X) << "back over its target";
}

TEST_F(SmallComponents, ASmoothFollowerCoversItsShareOfTheWayEachFrameAndNoMore)
{
    // Both followers start at 0 with the goal at 10, so after one frame their X is ten times the
    // share they covered.
    const auto root = Spawn(R"(<Object><Object id="Goal" position="10, 0, 0"/>
        <Object id="Slow"><UISmoothFollow Target="Goal" Damping="5"/></Object>
        <Object id="Fast"><UISmoothFollow Target="Goal" Damping="100000"/></Object></Object>)");
    const auto slow = root->GetTransform()->Find("Slow");
    const auto fast = root->GetTransform()->Find("Fast");
    RunFrames(1);
    // The share is the frame's time multiplied by the damping, held to at most 1. At a sixtieth of
    // a second, a damping of 5 gives about 0.083, or 0.83 of the 10 units. With 100000 the product
    // is far above 1, and without the limit the fast follower would shoot past its goal.
    const float share = std::clamp(Time::Delta() * 5, 0.0f, 1.0f);
    ASSERT_GT(share, 0);
    EXPECT_NEAR(slow->Position().X, 10 * share, 1e-3f);
    EXPECT_NEAR(fast->Position().X, 10, 1e-4f) << "never past the target";
}

TEST_F(SmallComponents, ThresholdsAreAFifthOfAnInchOrTwelveEightPixelsWithoutADensity)
{
    const float density = Screen::Density();
    // 320 dots to the inch give 320 / 5 = 64 pixels. With a density of 0 the same sum would give a
    // threshold of 0, so the fixed 12.8 is used in its place.
    for (const auto& [dpi, threshold] : {std::pair{320.0f, 64.0f}, std::pair{0.0f, 12.8f}}) {
        Screen::SetDensity(dpi);
        const auto eye = SceneObject::Create("Eye");
        eye->AddComponent<Camera>();
        const auto camera = eye->AddComponent<Ui::InputCamera>();
        // Made by its class name through the class registry, and placed under the object of the
        // camera whose four thresholds it sets.
        SceneObject::Create("Fitter", eye->GetTransform())->AddComponent(*ClassInfo::Find("UICameraThresholdManager"));
        RunFrames(1);
        EXPECT_FLOAT_EQ(camera->MouseDragThreshold, threshold) << dpi;
        EXPECT_FLOAT_EQ(camera->MouseClickThreshold, threshold) << dpi;
        EXPECT_FLOAT_EQ(camera->TouchDragThreshold, threshold) << dpi;
        EXPECT_FLOAT_EQ(camera->TouchClickThreshold, threshold) << dpi;
    }
    // The density belongs to the whole screen and would carry over into later tests. The checks in
    // the loop are expectations, which let the test go on after a failure, so a wrong threshold
    // does not keep this line from running.
    Screen::SetDensity(density);
}

TEST_F(SmallComponents, TheWindowRenumbersItsActivePanelsInTreeOrderAndLeavesAnInactiveOne)
{
    const auto root = SceneObject::Create("Window");
    std::vector<Handle<Ui::Panel>> panels;
    // All three start at 42, a depth that numbering three panels from 0 does not give, so a panel
    // left alone can be told by it.
    for (const char* name : {"First", "Hidden", "Last"}) {
        panels.push_back(SceneObject::Create(name, root->GetTransform())->AddComponent<Ui::Panel>());
        panels.back()->SetDepth(42);
    }
    panels[1]->GetObject()->SetActive(false);
    ViewKit::UIWindow::AdjustDepth(root);
    // The numbers run from 0 over the active panels alone. The hidden one uses none up, so the
    // last panel gets 1 and not 2.
    EXPECT_EQ(panels[0]->Depth(), 0);
    EXPECT_EQ(panels[1]->Depth(), 42);
    EXPECT_EQ(panels[2]->Depth(), 1);
}
