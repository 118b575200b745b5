#include "engine/scene/Scene.h"
#include "foundation/sound/IBnxSound.h"
#include "kits/binding/BindingTrace.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/binding/TargetBindingRegistry.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/EventListener.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Slider.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Toggle.h"
#include "ui/framework/FrameworkTest.h"
#include "ui/framework/TestScreens.h"
#include "ui/framework/bindings/EventTargetBindings.h"
#include "ui/framework/bindings/PictureTargetBindings.h"
#include "ui/framework/bindings/WidgetTargetBindings.h"
#include "ui/framework/interaction/BnxAlertController.h"
#include "ui/framework/interaction/IBnxUserInteraction.h"
#include "ui/framework/interaction/InteractionRequest.h"
#include "ui/framework/light/bindings/WidgetBindActions.h"
#include "ui/framework/presenters/BnxVantorViewPresenter.h"
#include "ui/framework/sound/UIEventAudio.h"
#include "ui/framework/viewkit/UIAlertController.h"
#include "ui/framework/viewkit/UINavigationController.h"
#include "ui/framework/viewmodels/LibraryViewModel.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseView.h"
#include "ui/framework/views/BaseViewController.h"
#include "ui/framework/views/BaseViewDispatcher.h"
#include "ui/framework/views/IBnxVantorView.h"

using Corvane::Bindwell::Plugins::UserInteraction::Alert;

using namespace Corvane::Bindwell::Binding::Vantor::Target;

using WidgetBindingTest = FrameworkTest;

namespace {

class TraceCapture final : public IBindingTrace {
public:
    std::vector<std::string> Errors;

    void Trace(TraceLevel level, std::string_view, std::string_view message) override
    {
        if (level == TraceLevel::Error)
            Errors.emplace_back(message);
    }
};

/// What the click bindings ask to be played.
class SoundRecorder final : public Corvane::Bindwell::Plugins::Sound::IBnxSound {
public:
    std::vector<std::string> Played;

    void PlayMusicPlaylist() override {}
    void PlayMusic(const std::string&) override {}
    void StopMusic() override {}
    void Play(const std::string& audioID) override { Played.push_back(audioID); }
    void Stop(const std::string&) override {}
    bool IsPlaying(const std::string&) const override { return false; }
    float MusicVolume() const override { return 1; }
    void SetMusicVolume(float) override {}
    float SFXVolume() const override { return 1; }
    void SetSFXVolume(float) override {}
    float VoiceVolume() const override { return 1; }
    void SetVoiceVolume(float) override {}
};

template <class T> Handle<T> NewWidget()
{
    return SceneObject::Create(typeid(T).name())->AddComponent<T>();
}

/// Binds its label to the row's name.
template <class Base> class NamedRowView : public Base {
public:
    Handle<Ui::Label> NameLabel;

private:
    void Bind(BindingSet<RowViewModel>& set) override { set.Text(NameLabel, &RowViewModel::Name); }
};
class NamedPartView final : public NamedRowView<BaseView<RowViewModel>> {};
class NamedCellView final : public NamedRowView<BaseCollectionViewCell<RowViewModel>> {};

/// Notes, as it is released, how many still listen to the row.
class ListenerCount final : public IDisposable {
public:
    ListenerCount(Ptr<RowViewModel> row, std::vector<std::size_t>& counts) : _row(std::move(row)), _counts(counts) {}
    void Dispose() override { _counts.push_back(_row->PropertyChanged.Count()); }

private:
    Ptr<RowViewModel> _row;
    std::vector<std::size_t>& _counts;
};

}

DESCRIBE(NamedPartView)
{
    Base<BaseView<RowViewModel>>();
}

DESCRIBE(NamedCellView)
{
    Base<BaseCollectionViewCell<RowViewModel>>();
}

TEST_F(WidgetBindingTest, EachNameMakesTheBindingOfItsTarget)
{
    const auto registry = ServiceContainer::Resolve<TargetBindingRegistry>();
    const auto bar = NewWidget<Ui::ProgressBar>();
    const auto slider = NewWidget<Ui::Slider>();
    const auto toggle = NewWidget<Ui::Toggle>();
    const auto input = NewWidget<Ui::InputField>();
    const auto label = NewWidget<Ui::Label>();
    const auto sprite = NewWidget<Ui::Sprite>();
    const auto button = NewWidget<Ui::Button>();
    const Handle<Object> object = button->GetObject();
    const struct {
        Handle<Object> Target;
        std::string Name;
        const std::type_info& Binding;
    } cases[] = {
        {bar, "value", typeid(BnxUIProgressBarValueTargetBinding)},
        {slider, "value", typeid(BnxUISliderValueTargetBinding)},
        {slider, "", typeid(BnxUISliderValueTargetBinding)},
        {toggle, "", typeid(BnxUIToggleValueTargetBinding)},
        {input, "", typeid(BnxUIInputTextTargetBinding)},
        {label, "", typeid(BnxUILabelTextTargetBinding)},
        {label, "widgetActive", typeid(BnxUIWidgetActiveTargetBinding)},
        {label, "enabled", typeid(BnxBehaviourEnabledTargetBinding)},
        {label, "active", typeid(BnxStagepieceActiveTargetBinding)},
        {sprite, "", typeid(BnxUISpriteSpriteNameTargetBinding)},
        {sprite, "color", typeid(UISpriteColorTargetBinding)},
        {button, "", typeid(BnxComponentOnEventTargetBinding)},
        {button, "isEnabled", typeid(BnxUIButtonIsEnabledTargetBinding)},
        {button, "defaultColor", typeid(UIButtonColorTargetBinding)},
        {object, "", typeid(BnxStagepieceActiveTargetBinding)},
        {object, "onClick", typeid(BnxStagepieceOnEventTargetBinding)},
        {object, "onScroll", typeid(BnxStagepieceOnEventTargetBinding)},
    };
    for (const auto& each : cases) {
        const Ptr<TargetBinding> binding = registry->Create(each.Target, each.Name);
        const TargetBinding& made = *binding;
        EXPECT_EQ(typeid(made), each.Binding) << each.Target->ToString() << " \"" << each.Name << '"';
    }
    EXPECT_THROW(registry->Create(object, "onDragEnd"), KeyError) << "no event of that name is bound";
}

// A part of a screen, or a cell, releases what it owns while its bindings still show its view model, and only then
// lets the bindings go.
TEST_F(WidgetBindingTest, APartOrACellReleasesWhatItOwnsBeforeItsBindings)
{
    std::vector<std::size_t> counts;
    const auto release = [&]<class View>(std::type_identity<View>) {
        const auto row = New<RowViewModel>("Ada");
        const auto view = NewWidget<View>();
        view->NameLabel = NewWidget<Ui::Label>();
        view->SetViewModel(row);
        ASSERT_EQ(view->NameLabel->Text(), "Ada");
        view->AddDisposable(New<ListenerCount>(row, counts));
        DestroyNow(view->GetObject());
        EXPECT_EQ(row->PropertyChanged.Count(), 0) << "the bindings are gone afterwards";
    };
    release(std::type_identity<NamedPartView>{});
    release(std::type_identity<NamedCellView>{});
    EXPECT_THAT(counts, testing::Each(testing::Gt(0U)));
    EXPECT_EQ(counts.size(), 2);
}

// A cell's item belongs to the list, so what is taken off a cell is disposed there and then; a part of a screen only
// forgets it.
TEST_F(WidgetBindingTest, ACellDisposesWhatIsTakenOffItAndAPartOnlyForgetsIt)
{
    struct Counted final : IDisposable {
        int Disposed = 0;
        void Dispose() override { ++Disposed; }
    };
    const auto cell = NewWidget<NamedCellView>();
    const auto part = NewWidget<NamedPartView>();
    const auto fromCell = New<Counted>();
    const auto fromPart = New<Counted>();
    cell->AddDisposable(fromCell);
    part->AddDisposable(fromPart);
    cell->RemoveDisposable(fromCell);
    part->RemoveDisposable(fromPart);
    EXPECT_EQ(fromCell->Disposed, 1);
    EXPECT_EQ(fromPart->Disposed, 0);

    DestroyNow(cell->GetObject());
    DestroyNow(part->GetObject());
    EXPECT_EQ(fromCell->Disposed, 1) << "what was taken off is not disposed again";
    EXPECT_EQ(fromPart->Disposed, 0);
}

TEST_F(WidgetBindingTest, OneWayBindingsChangeOnlyWhatTheySay)
{
    const auto label = NewWidget<Ui::Label>();
    BnxUIWidgetActiveTargetBinding shown(label);
    shown.SetValue(false);
    EXPECT_TRUE(label->GetObject()->IsActiveSelf());
    EXPECT_EQ(label->Alpha(), 0);
    shown.SetValue(true);
    EXPECT_EQ(label->Alpha(), 1);

    const auto sprite = NewWidget<Ui::Sprite>();
    BnxUISpriteSpriteNameTargetBinding name(sprite);
    name.SetValue(Value("coin"));
    name.SetValue(Value(""));
    name.SetValue(Value());
    EXPECT_EQ(sprite->SpriteName(), "coin");

    BnxUILabelTextTargetBinding text(label);
    text.SetValue(Value("Silk"));
    text.SetValue(Value());
    EXPECT_EQ(label->Text(), "");

    const auto owner = New<Corvane::Interactivity::InteractionRequest>();
    std::vector<float> deltas;
    const auto scrolled = New<BnxComponentOnEventTargetBinding>(label, "onScroll");
    Ui::EventListener::Get(label->GetObject())->Scrolled.Raise(label->GetObject(), 2.5f);
    scrolled->SetValue(Value::From(Command(owner.get(), [&](float delta) { deltas.push_back(delta); })));
    Ui::EventListener::Get(label->GetObject())->Scrolled.Raise(label->GetObject(), -1.5f);
    EXPECT_THAT(deltas, testing::ElementsAre(-1.5f)) << "a scroll before the command is ignored";
}

TEST_F(WidgetBindingTest, AMissingTargetIsTracedOnceAndChangesNothing)
{
    const auto trace = New<TraceCapture>();
    ServiceContainer::Register<IBindingTrace>(trace);
    BnxUILabelTextTargetBinding text{Handle<Ui::Label>()};
    BnxStagepieceOnEventTargetBinding click(Handle<SceneObject>(), "onClick");
    Corvane::Bindwell::Binding::Vessa::Target::BnxUITextureMainTextureTargetBinding picture{Handle<Ui::Picture>()};
    picture.SetValue(Value("Textures/Shop/banner.png"));
    const auto slider = NewWidget<Ui::Slider>();
    const auto value = New<BnxUISliderValueTargetBinding>(slider);
    EXPECT_THAT(trace->Errors, testing::SizeIs(3)) << "a two-way binding says so when it subscribes";
    Destroy(slider->GetObject());
    RunFrames(1);
    value->SubscribeToEvents();

    EXPECT_THAT(trace->Errors, testing::ElementsAre("Error - UILabel is null in BnxUILabelTextTargetBinding",
                                                    "Error - Stagepiece is null in BnxStagepieceOnEventTargetBinding",
                                                    "Error - UITexture is null in BnxUITextureMainTextureTargetBinding",
                                                    "Error - UISlider is null in BnxUISliderValueTargetBinding"));
}
using InteractionAlertTest = FrameworkTest;

TEST_F(WidgetBindingTest, TogglesSlidersAndFieldsWorkBothWays)
{
    const auto page = Show<PageViewModel>();
    Tap("Check");
    Tap("VolumeSlider");
    Tap("Field");
    Type("Silk");
    EXPECT_TRUE(page->IsChecked);
    EXPECT_NEAR(page->Volume, 0.5f, 0.02f);
    EXPECT_EQ(page->Typed, "Silk");

    page->Volume = 7;
    page->Typed = "Wool";
    EXPECT_EQ(Scene::FindFirst<Ui::Slider>()->GetValue(), 1);
    EXPECT_EQ(page->Volume, 7) << "the clamped value is not echoed";
    EXPECT_EQ(Scene::FindFirst<Ui::InputField>()->Text(), "Wool");
}

TEST_F(InteractionAlertTest, AlertsComeOneAtATimeAndReportTheAnswer)
{
    const auto interaction = BaseViewModel::UserInteraction();
    std::vector<std::string> answers;
    const auto note = [&](const Ptr<Alert>& alert) {
        const std::string typed = alert->AlertTextFields.empty() ? "" : alert->AlertTextFields[0].Text;
        answers.push_back(
            fmt::format("{} {} {} {}", alert->Title, alert->Confirmed, alert->SelectedButtonIndex, typed));
    };
    const auto naming = New<Alert>();
    naming->Title = "Name";
    naming->Content = "What is the boutique called?";
    naming->AlertIcons.push_back({"120", "coin"});
    naming->AlertTextFields.push_back({"Its name"});
    naming->AlertActions.push_back({"Save"});
    interaction->ShowAlert(naming, note);
    RunFrames(2);
    EXPECT_FALSE(interaction->IsAlertExist()) << "it waits for a first screen";

    Show<PageViewModel>();
    Show<DialogViewModel>();
    interaction->ShowAlert("Sure?", "This cannot be undone.", "No", {"Maybe", "Yes"}, note);
    Tap("TextFieldGroup/0");
    Type("Rosa");
    Shot("interaction-alert");
    Tap("\"Save\"");
    Settle();
    Tap("\"Yes\"");
    Settle();

    EXPECT_THAT(answers, testing::ElementsAre("Name true 0 Rosa", "Sure? true 2 "));
    EXPECT_FALSE(interaction->IsAlertExist());
    EXPECT_TRUE(CanTap("DoneButton"));
    EXPECT_FALSE(CanTap("CountButton"));
}

// A dispatcher that opens no screen over an alert refuses a show while one is up and still carries out a change of
// presentation; once the alert is answered, screens open again.
TEST_F(InteractionAlertTest, TheAlertMindingDispatcherOpensNoScreenOverAnAlert)
{
    struct Recorder : IViewPresenter {
        void Show(const Ptr<ViewModelRequest>&) override { Seen.emplace_back("show"); }
        void ChangePresentation(const PresentationHint&) override { Seen.emplace_back("hint"); }
        std::vector<std::string> Seen;
    };
    const auto presenter = New<Recorder>();
    const auto dispatcher = New<Vessa::Bindwell::Vantor::Views::BaseViewDispatcher>(
        [](const std::function<void()>& work) { work(); }, presenter);
    const auto request = [] { return New<ViewModelRequest>(typeid(DialogViewModel), nullptr, nullptr); };
    const auto interaction = BaseViewModel::UserInteraction();
    Show<PageViewModel>();
    EXPECT_TRUE(dispatcher->ShowViewModel(request()));

    interaction->ShowAlert("Sure?", "This cannot be undone.", "No", {"Yes"}, {});
    Settle();
    ASSERT_TRUE(interaction->IsAlertExist());
    EXPECT_FALSE(dispatcher->ShowViewModel(request()));
    EXPECT_TRUE(dispatcher->ChangePresentation(New<BnxClearTopPresentationHint>()));
    EXPECT_THAT(presenter->Seen, testing::ElementsAre("show", "hint"));

    Tap("\"No\"");
    Settle();
    EXPECT_TRUE(dispatcher->ShowViewModel(request()));
    EXPECT_THAT(presenter->Seen, testing::ElementsAre("show", "hint", "show"));
}

TEST_F(WidgetBindingTest, AClickBoundOnAnObjectPlaysItsSoundBeforeTheCommand)
{
    const auto sound = std::make_shared<SoundRecorder>();
    ServiceContainer::Register<Corvane::Bindwell::Plugins::Sound::IBnxSound>(sound);
    const auto owner = New<Corvane::Interactivity::InteractionRequest>();
    std::vector<std::string> heard;
    const auto click = [&](const Handle<Ui::Button>& button) {
        Ui::EventListener::Get(button->GetObject())->Clicked.Raise(button->GetObject());
    };
    const auto command =
        Value::From(Command(owner.get(), [&] { heard.push_back(sound->Played.empty() ? "" : sound->Played.back()); }));

    const struct {
        std::optional<UIEventAudio::Trigger> When;
        std::string AudioID;
        std::vector<std::string> Played;
    } cases[] = {
        {std::nullopt, "", {"button_select"}},
        {UIEventAudio::Trigger::OnClick, "coin_drop", {"coin_drop"}},
        {UIEventAudio::Trigger::OnClick, "", {}},
        {UIEventAudio::Trigger::OnPress, "coin_drop", {"button_select"}},
    };
    for (const auto& each : cases) {
        sound->Played.clear();
        const auto button = NewWidget<Ui::Button>();
        if (each.When) {
            const auto audio = button->GetObject()->AddComponent<UIEventAudio>();
            audio->When = *each.When;
            audio->AudioID = each.AudioID;
        }
        const auto onObject = New<BnxStagepieceOnEventTargetBinding>(button->GetObject(), "onClick");
        click(button);
        EXPECT_TRUE(sound->Played.empty()) << "no command, no sound";
        onObject->SetValue(command);
        click(button);
        EXPECT_EQ(sound->Played, each.Played) << each.AudioID;
    }
    EXPECT_EQ(heard, std::vector<std::string>({"button_select", "coin_drop", "", "button_select"}))
        << "the sound comes first";

    sound->Played.clear();
    const auto button = NewWidget<Ui::Button>();
    const auto onComponent = New<BnxComponentOnEventTargetBinding>(button, "onClick");
    onComponent->SetValue(command);
    click(button);
    EXPECT_THAT(sound->Played, testing::IsEmpty()) << "a click bound on the button itself is silent";
    EXPECT_EQ(heard.size(), 5);

    const auto late = NewWidget<Ui::Button>();
    const auto onLate = New<BnxStagepieceOnEventTargetBinding>(late->GetObject(), "onClick");
    late->GetObject()->AddComponent<UIEventAudio>()->AudioID = "coin_drop";
    onLate->SetValue(command);
    click(late);
    EXPECT_EQ(sound->Played, std::vector<std::string>{"button_select"})
        << "the object's own sound is the one it had when the click was bound";

    sound->Played.clear();
    const auto pressed = New<BnxStagepieceOnEventTargetBinding>(late->GetObject(), "onPress");
    pressed->SetValue(Value::From(Command(owner.get(), [](bool) {})));
    Ui::EventListener::Get(late->GetObject())->Pressed.Raise(late->GetObject(), true);
    EXPECT_TRUE(sound->Played.empty()) << "only a click sounds";
}

TEST_F(WidgetBindingTest, EachEventHandsItsOwnValueAndADisposedBindingLeavesTheOtherHandlers)
{
    const auto owner = New<Corvane::Interactivity::InteractionRequest>();
    const Handle<SceneObject> object = NewWidget<Ui::Label>()->GetObject();
    const auto listener = Ui::EventListener::Get(object);
    std::vector<bool> presses;
    std::vector<Vector2> drags;
    int clicks = 0;
    int othersHeard = 0;
    const auto pressed = New<BnxStagepieceOnEventTargetBinding>(object, "onPress");
    pressed->SetValue(Value::From(Command(owner.get(), [&](bool down) { presses.push_back(down); })));
    const auto dragged = New<BnxStagepieceOnEventTargetBinding>(object, "onDrag");
    dragged->SetValue(Value::From(Command(owner.get(), [&](Vector2 delta) { drags.push_back(delta); })));
    const auto clicked = New<BnxStagepieceOnEventTargetBinding>(object, "onClick");
    clicked->SetValue(Value::From(Command(owner.get(), [&] { ++clicks; })));
    const Subscription other = listener->Clicked.Subscribe([&](const Handle<SceneObject>&) { ++othersHeard; });

    listener->Pressed.Raise(object, true);
    listener->Pressed.Raise(object, false);
    listener->Dragged.Raise(object, Vector2{1, 2});
    listener->Dragged.Raise(object, Vector2{3, -1});
    listener->Clicked.Raise(object);
    EXPECT_THAT(presses, testing::ElementsAre(true, false));
    EXPECT_THAT(drags, testing::ElementsAre(Vector2{1, 2}, Vector2{3, -1})) << "each drag its own step";
    EXPECT_EQ(clicks, 1);

    clicked->Dispose();
    clicked->Dispose();
    listener->Clicked.Raise(object);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(othersHeard, 2);

    pressed->SetValue(Value("not a command"));
    listener->Pressed.Raise(object, true);
    EXPECT_EQ(presses.size(), 2) << "a value that is no command clears it";
}

TEST_F(WidgetBindingTest, ATriggerHearsTheRequestItIsBoundToUntilItIsUnbound)
{
    using Corvane::Interactivity::InteractionRequest;
    using Corvane::Interactivity::InteractionRequestTrigger;
    const auto trigger = New<InteractionRequestTrigger>();
    const auto request = New<InteractionRequest>();
    std::vector<std::string> shown;
    const Subscription actions =
        trigger->Actions.Subscribe([&](const Corvane::Interactivity::InteractionRequestedEventArgs& args) {
            shown.push_back(args.Context.ToString());
        });
    const auto raise = [&](const char* text) { request->Raised.Raise({.Context = Value(text), .Callback = {}}); };

    const auto binding = New<BnxTriggerInteractionRequestTargetBinding>(Handle<InteractionRequestTrigger>(trigger));
    binding->SetValue(Value::From(request));
    raise("first");
    binding->SetValue(Value());
    raise("while detached");
    binding->SetValue(Value::From(request));
    EXPECT_THROW(binding->SetValue(Value("not a request")), CastError);
    raise("again");
    binding->Dispose();
    raise("after disposal");
    EXPECT_THAT(shown, testing::ElementsAre("first", "again"));
}

// A screen that opens or closes under an alert leaves the alert standing over everything, and answerable.
TEST_F(InteractionAlertTest, AScreenPushedOrPoppedUnderAnAlertLeavesItUp)
{
    const auto interaction = BaseViewModel::UserInteraction();
    Show<PageViewModel>({"Root"});
    interaction->ShowAlert("Sure?", "This cannot be undone.", "No", {"Yes"}, {});
    Settle();
    ASSERT_TRUE(interaction->IsAlertExist());

    ViewModelBase::ShowViewModel<PageViewModel>({"A"});
    Settle();
    EXPECT_TRUE(CanTap("\"Yes\"")) << "pushed under it";
    using namespace Corvane::Bindwell::Vantor::Views;
    const auto presenter =
        ServiceContainer::Resolve<Presenters::IBnxVantorViewPresenter>().Cast<Presenters::BnxVantorViewPresenter>();
    const auto top = presenter->MasterNavigationController()->TopViewController();
    const auto page = top.As<IBnxVantorView>()->UntypedViewModel().As<PageViewModel>();
    ASSERT_TRUE(page && page->Title.Get() == "A");
    page->DoClose();
    Settle();
    EXPECT_TRUE(CanTap("\"Yes\"")) << "popped under it";
    EXPECT_TRUE(IsVisible("\"Root\""));

    Tap("\"Yes\"");
    Settle();
    EXPECT_FALSE(interaction->IsAlertExist());
}

// Without its close button an alert is answered by its buttons alone, and each field's text goes to its own record.
TEST_F(InteractionAlertTest, AnAlertWithoutItsCloseButtonHandsBackEachFieldsOwnText)
{
    using namespace Corvane::Bindwell::Plugins::UserInteraction;
    const auto interaction = BaseViewModel::UserInteraction();
    Show<PageViewModel>({"Root"});
    const auto form = New<Alert>();
    form->Title = "Boutique";
    form->ShowCloseButton = false;
    form->AlertTextFields = {{"Name"}, {"Motto"}};
    form->AlertActions.push_back({"Save"});
    std::vector<std::string> heard;
    interaction->ShowAlert(form, [&](const Ptr<Alert>& alert) {
        heard.push_back(fmt::format("{} {} [{}] [{}]", alert->SelectedButtonIndex, alert->Confirmed,
                                    alert->AlertTextFields[0].Text, alert->AlertTextFields[1].Text));
    });
    Settle();
    ASSERT_TRUE(interaction->IsAlertExist());
    const auto shown = Scene::FindFirst<Corvane::Bindwell::Plugins::UserInteraction::Vantor::BnxAlertController>();
    ASSERT_TRUE(shown && shown->CloseButton);
    EXPECT_FALSE(shown->CloseButton->GetObject()->IsActiveInHierarchy());
    Tap("TextFieldGroup/1");
    Type("Silk first");
    Tap("\"Save\"");
    Settle();
    EXPECT_THAT(heard, testing::ElementsAre("0 true [] [Silk first]"));
    EXPECT_FALSE(interaction->IsAlertExist());
}

// An alert shows only the groups it has; a style without a template of its own takes the default one; a button
// without a handler leaves its alert up.
TEST_F(InteractionAlertTest, AnAlertShowsTheGroupsItHasAndAButtonWithoutAHandlerLeavesItUp)
{
    using namespace Corvane::Bindwell::Plugins::UserInteraction;
    const auto interaction = BaseViewModel::UserInteraction();
    Show<PageViewModel>({"Root"});
    const auto note = New<Alert>();
    note->Title = "Note";
    note->Content = "Nothing to choose.";
    note->ShowCloseButton = true;
    interaction->ShowAlert(note, {});
    Settle();
    ASSERT_TRUE(interaction->IsAlertExist());
    EXPECT_TRUE(IsVisible("\"Nothing to choose.\""));
    for (const char* group : {"ActionGroup", "IconGroup", "TextFieldGroup"})
        EXPECT_FALSE(IsVisible(group)) << group;
    Tap("CloseButton");
    Settle();
    ASSERT_FALSE(interaction->IsAlertExist());

    using namespace Corvane::Bindwell::Vantor::Views;
    const auto alert = ViewKit::UIAlertController::Create(IBnxUserInteraction::DefaultTemplate, "Sure?", "",
                                                          ViewKit::UIAlertControllerStyle::Alert);
    int answered = 0;
    alert->AddAction({"Later", ViewKit::UIAlertActionStyle::Destructive, {}});
    alert->AddAction({"Now", ViewKit::UIAlertActionStyle::Default, [&](int index) { answered = index; }});
    ServiceContainer::Resolve<Presenters::IBnxVantorViewPresenter>()
        .Cast<Presenters::BnxVantorViewPresenter>()
        ->MasterNavigationController()
        ->PresentViewController(alert, true);
    Settle();
    ASSERT_TRUE(IsVisible("\"Later\"")) << "made from the default template";
    Tap("\"Later\"");
    Settle();
    EXPECT_TRUE(CanTap("\"Now\"")) << "a button without a handler leaves the alert up";
    Tap("\"Now\"");
    Settle();
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(IsVisible("\"Later\""));
}

TEST_F(WidgetBindingTest, AButtonsColourBindingColoursEveryStateAtOnceAndItsBindActionTakesAllItsListeners)
{
    const auto button = NewWidget<Ui::Button>();
    const auto sprite = button->GetObject()->AddComponent<Ui::Sprite>();
    UIButtonColorTargetBinding colour(button);
    colour.SetValue(Value::From(Color::Red));
    EXPECT_EQ(button->ColorOf(Ui::Button::State::Normal), Color::Red);
    EXPECT_EQ(button->ColorOf(Ui::Button::State::Hover), Color::Red);
    EXPECT_EQ(button->ColorOf(Ui::Button::State::Pressed), Color::Red);
    EXPECT_EQ(sprite->GetColor(), Color::Red) << "shown at once";

    int heard = 0;
    ButtonBindAction action;
    action.BindOnSelfChange(button, [&](const Value&) { ++heard; });
    button->Clicked.Add([&] { heard += 10; });
    button->Clicked.Raise();
    EXPECT_EQ(heard, 11);
    action.OnUnRegister(button);
    button->Clicked.Raise();
    EXPECT_EQ(heard, 11) << "the others' listeners went too";
}

TEST_F(WidgetBindingTest, AScreensTypedViewModelIsItsDataContextAndItTellsOfItsCallsAfterItsOwnWork)
{
    using Corvane::Bindwell::Vantor::Views::IBnxVantorView;
    const auto screen = IBnxVantorView::CreateViewControllerFor<PageViewModel>({"Typed"});
    const auto typed = screen.As<BaseViewController<PageViewModel>>();
    ASSERT_TRUE(typed);
    EXPECT_FALSE(typed->ViewModel()) << "none before its view loads, without a failure";
    std::vector<std::string> told;
    const Subscription loaded = typed->ViewDidLoadCalled.Subscribe([&] {
        told.push_back(typed->ViewModel() ? "loaded " + typed->ViewModel()->Title.Get() : "loaded without a model");
    });
    const Subscription disposed = typed->DisposeCalled.Subscribe([&] { told.emplace_back("disposed"); });
    const Subscription appearing = typed->ViewWillAppearCalled.Subscribe(
        [&](bool animated) { told.push_back(animated ? "appearing, animated" : "appearing"); });
    screen->LoadView();
    EXPECT_THAT(told, testing::ElementsAre("loaded Typed")) << "after the view model is made";
    screen->ViewWillAppear(true);
    EXPECT_THAT(told, testing::ElementsAre("loaded Typed", "appearing, animated"));
    told.pop_back();

    const auto other = New<PageViewModel>();
    typed->SetViewModel(other);
    EXPECT_EQ(typed->DataContext(), other);
    EXPECT_EQ(typed->UntypedViewModel(), other);
    typed->SetDataContext(New<RowViewModel>("Row"));
    EXPECT_THROW(typed->ViewModel(), CastError) << "a view model of another class";
    typed->SetViewModel(other);

    Destroy(screen->GetObject());
    RunFrames(1);
    EXPECT_THAT(told, testing::ElementsAre("loaded Typed", "disposed"));
    EXPECT_THROW(New<Vessa::Bindwell::ViewModels::ChildViewModel<PageViewModel>>(nullptr), ArgumentError);
}
