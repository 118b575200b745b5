/*
 * Drives the developer windows and their tools as a user would, by posting keys, clicks and
 * touches and then running frames. A host gathers drawing methods from registered objects, groups
 * them into windows by label and draws a dock with a toggle for each; the fixture spawns this host
 * for every test. Tests look at the host's list of windows, at the items shown in the last frames,
 * or at pixels of a captured screen. Posted input takes effect only when frames run, so each step
 * runs some before it checks. The console, log viewer, frame counter, cameras and request debugger
 * are added or spawned as components and tested the same way.
 */
#include "device/Device.h"
#include "device/StoredSettings.h"
#include "devtools/autoplayer/AutoPlayer.h"
#include "devtools/gui/CameraManager0000.h"
#include "devtools/gui/DebugConsoleButton.h"
#include "devtools/gui/DebugTevraBlocker.h"
#include "devtools/gui/DevCamera.h"
#include "devtools/gui/DevComponentLoader.h"
#include "devtools/gui/DevConsole.h"
#include "devtools/gui/DevDetectLeak.h"
#include "devtools/gui/DevGui.h"
#include "devtools/gui/DevLogViewer.h"
#include "devtools/gui/DevManager.h"
#include "devtools/gui/HUDFPS.h"
#include "devtools/inspectors/HttpRequestDebugger.h"
#include "devtools/testers/TestBehaviour.h"
#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/script/TargetQuery.h"
#include "foundation/threading/UIThreadDispatcherRunner.h"
#include "net/NetworkStatus.h"
#include "net/download/HttpDownloadControl.h"
#include "runtime/Log.h"
#include "support/engine/EngineTest.h"
#include "ui/framework/widgets/WidgetHolders.h"

#include <gmock/gmock.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

using testing::ElementsAre;

namespace {

/// An object with drawing methods, as the main menu is.
class Panel : public IDevGuiTarget {
public:
    explicit Panel(std::vector<DevGuiMethod> methods) : _methods(std::move(methods)) {}
    // Hands out a copy, so the panel keeps its methods and can be registered again after it was
    // removed.
    std::vector<DevGuiMethod> DevGuiMethods() override { return _methods; }

private:
    std::vector<DevGuiMethod> _methods;
};

// Gives the labels in the host's own order of windows, so tests can check grouping and order at
// once.
std::vector<std::string> Labels(const DevManager& host)
{
    std::vector<std::string> labels;
    for (const auto& window : host.Windows())
        labels.push_back(window->label());
    return labels;
}

class DevWindowsTest : public EngineTest {
protected:
    DevWindowsTest()
    {
        // The windows are offered as a debug build offers them, which an optimised build does only when asked to.
        LaunchSettings launch = Application::Settings();
        // Changes only this one setting of the current launch. It is applied before the host is
        // spawned, so the host starts with the windows allowed.
        launch.DeveloperTools = true;
        Application::Launch(launch);
        Host = Spawn(R"(<Object name="DevManager"><DevManager/></Object>)")->GetComponent<DevManager>();
        RunFrames();
    }

    // Runs frames between down and up: both events in one frame could pass as no press at all.
    void PressKey(Key key)
    {
        Input::Post(InputEvent::KeyPress{key, true});
        RunFrames();
        Input::Post(InputEvent::KeyPress{key, false});
        RunFrames();
    }

    /// Clicks the developer window's item that shows the text, as a script's tap does.
    void Tap(const char* text)
    {
        // Filled with what prevents the touch, so that a failed tap names its cause.
        std::string obstacle;
        const std::optional<Vector2> point =
            TargetQuery(ScriptLine::Word{.Text = text, .IsQuoted = true}).TouchPoint(obstacle);
        // A failed assertion leaves only Tap, not the test that called it, so the checks after it
        // still run.
        ASSERT_TRUE(point) << text << ": " << obstacle;
        Input::Post(InputEvent::MouseMove{*point});
        // The press gets a frame of its own before the release, and the three frames after it let
        // the click act and the windows be drawn anew.
        Input::Post(InputEvent::MousePress{MouseButton::Left, true});
        RunFrames();
        Input::Post(InputEvent::MousePress{MouseButton::Left, false});
        RunFrames(3);
    }

    Handle<DevManager> Host;
};

TEST_F(DevWindowsTest, WindowsGatherMethodsByLabelAndGoWithTheirLastObject)
{
    std::string drawn;
    // Two objects share the label "Shared" but differ in size and visibility, and "Alone" belongs
    // to the first only. This shows both the grouping and whose mark wins.
    Panel first({{"A", {.Label = "Shared", .width = 300, .height = 500, .visible = true}, [&] { drawn += "first "; }},
                 {"B", {.Label = "Alone"}, [] {}}});
    Panel second({{"C", {.Label = "Shared", .width = 100, .visible = false}, [&] { drawn += "second "; }}});
    auto firstAlive = std::make_shared<bool>(true);
    Host->Register(first, [firstAlive] { return *firstAlive; }, "Panel");
    Host->Register(second, [] { return true; }, "Panel");
    EXPECT_THAT(Labels(*Host), ElementsAre("Shared", "Alone"));

    // The window keeps the size and visibility of its first mark, kept inside the screen below the dock.
    const DevWindowTask& shared = *Host->Windows()[0];
    EXPECT_TRUE(shared.visible());
    EXPECT_EQ(shared.defaultPos, (Rect{0, 75, 300, 500}));
    // The window asks for 500 units of height, but 540 less the dock's 75 leaves 465, so it is cut
    // to that.
    EXPECT_EQ(Host->Clamp(shared.defaultPos).Height, 540 - 75) << "1280x720 is 960x540 units";

    Host->Show();
    RunFrames();
    EXPECT_EQ(drawn, "second first ") << "the task registered last is drawn first";

    Host->UnRegister(&first);
    // "Alone" had no other object and disappears with the first, while "Shared" lives on through
    // the second.
    EXPECT_THAT(Labels(*Host), ElementsAre("Shared"));
    Host->UnRegister(&second);
    EXPECT_TRUE(Host->Windows().empty());

    // The earlier window is gone, so nothing of its state carries over and the mark decides again.
    Host->Register(first, [] { return true; }, "Panel");
    EXPECT_TRUE(Host->Windows()[0]->visible()) << "a new window starts as its mark says";

    // A centred window is centred by the screen's pixels, not by the units the windows are drawn in.
    Panel centred({{"D", {.Label = "Centred", .width = 300, .height = 200, .top = -1, .left = -1}, [] {}}});
    Host->Register(centred, [] { return true; }, "Panel");
    // A top and left of -1 ask for the centre: (1280 - 300) / 2 = 490 and (720 - 200) / 2 = 260.
    EXPECT_EQ(Host->Windows().back()->defaultPos, (Rect{(1280 - 300) * 0.5f, (720 - 200) * 0.5f, 300, 200}));
}

// Under the version, the dock's row starts with the button that moves the dock, then the toggles.
TEST_F(DevWindowsTest, TheDocksRowStartsWithItsButton)
{
    Panel panel({{"Draw", {.Label = "Tester"}, [] {}}});
    Host->Register(panel, [] { return true; }, "Panel");
    Host->Show();
    RunFrames(3);
    // Looks an item up by its text among those shown and copies its area out, so the result stays
    // valid when later frames rebuild the list.
    const auto find = [](const std::string& text) {
        const auto& items = DevGui::ShownItems();
        const auto found = std::ranges::find(items, text, &DevGui::ShownItem::Text);
        return found == items.end() ? std::optional<Rect>() : std::optional(found->Area);
    };
    const std::optional<Rect> button = find("v"), toggle = find("Tester");
    ASSERT_TRUE(button && toggle);
    EXPECT_LT(button->X, toggle->X);
    // The button's centre lies between the toggle's top and bottom edges, which holds for two
    // items of different heights in one row.
    EXPECT_GT(button->Center().Y, toggle->Y);
    EXPECT_LT(button->Center().Y, toggle->YMax()) << "one row";
}

// With the dock at the bottom, the windows keep to the band above it and a full-screen one starts at the top.
TEST_F(DevWindowsTest, ADockAtTheBottomKeepsTheWindowsAboveIt)
{
    Panel panel({{"Draw", {.Label = "Tester", .visible = true}, [] {}}});
    Host->Register(panel, [] { return true; }, "Panel");
    Host->Show();
    RunFrames(3);
    EXPECT_EQ(Host->FullScreenRect(), (Rect{0, 75, 960, 540 - 75}));
    // A window 300 high that starts at 500 would end at 800. It is moved up to 240, where it ends
    // at the screen's edge of 540.
    EXPECT_EQ(Host->Clamp({10, 500, 300, 300}), (Rect{10, 540 - 300, 300, 300}));

    Host->devSetting.dockAlign = DevManager::DockAlign::bottom;
    RunFrames(3);
    EXPECT_EQ(Host->FullScreenRect(), (Rect{0, 0, 960, 540 - 75}));
    // With the dock below, the same window has to end at 465, so it starts at 165.
    EXPECT_EQ(Host->Clamp({10, 500, 300, 300}), (Rect{10, 540 - 300 - 75, 300, 300}));
    // Too large in both directions: the size is cut to the band of 960 by 465 first, which leaves
    // 0, 0 as the only place.
    EXPECT_EQ(Host->Clamp({-5, 20, 2000, 2000}), (Rect{0, 0, 960, 540 - 75}));
    std::string obstacle;
    const std::optional<Vector2> toggle =
        TargetQuery(ScriptLine::Word{.Text = "Tester", .IsQuoted = true}).TouchPoint(obstacle);
    ASSERT_TRUE(toggle) << obstacle;
    // Touch points count Y from the bottom of the screen, in pixels, so the dock's height in units
    // is scaled before the comparison.
    EXPECT_LT(toggle->Y, DevManager::PANEL_HEIGHT * Host->ResizeRatio().Y) << "the dock runs along the bottom";
}

TEST_F(DevWindowsTest, AWindowShownByItsToggleComesToTheFrontAndStaysThereWhenTheHostShowsAgain)
{
    // Two windows over one another, each with a box where the other has its own.
    const auto box = [](const char* text) {
        // Draws a box and notes its text as a shown item, which lets a test ask for the window's
        // content by name.
        return [text] {
            DevGui::Box(text);
            DevGui::NoteItem(text);
        };
    };
    Panel panel(
        {{"Back", {.Label = "Back", .visible = true}, box("Under")}, {"Front", {.Label = "Front"}, box("Over")}});
    Host->Register(panel, [] { return true; }, "Panel");
    Host->Show();
    RunFrames(3);
    // Tells whether an item with this text counts as shown. The item of a window that lies under
    // another one does not.
    const auto shown = [](const std::string& text) {
        return std::ranges::count(DevGui::ShownItems(), text, &DevGui::ShownItem::Text) > 0;
    };
    ASSERT_TRUE(shown("Under"));
    // "Front" is the later window but starts hidden. Showing it has to put it over "Back", which
    // was visible first.
    Host->SetWindowVisible("Front", true);
    RunFrames(3);
    EXPECT_TRUE(shown("Over"));
    EXPECT_FALSE(shown("Under")) << "the window ticked last lies in front";
    // Two rounds, because an order that was turned round at each showing would look right again
    // after every second one.
    for (int again = 0; again < 2; ++again) {
        Host->Hide();
        RunFrames(2);
        Host->Show();
        RunFrames(3);
        EXPECT_TRUE(shown("Over")) << "shown again, the windows keep their order";
        EXPECT_FALSE(shown("Under"));
    }
}

TEST_F(DevWindowsTest, AnObjectWithoutMethodsIsRefusedAndAFailingWindowLeavesTheOthersDrawn)
{
    Panel none({});
    // An object without drawing methods gets no window, and the call does not throw.
    Host->Register(none, [] { return true; }, "Quiet.Panel");
    EXPECT_TRUE(Host->Windows().empty());

    int drawn = 0;
    Panel broken({{"Fails", {.Label = "Broken\nWindow", .visible = true}, [] { throw Error("drawing failed"); }}});
    Panel fine({{"Draws", {.Label = "Fine", .visible = true}, [&] { ++drawn; }}});
    Host->Register(fine, [] { return true; }, "Panel");
    Host->Register(broken, [] { return true; }, "Panel");
    Host->Show();
    RunFrames(3);
    // One fault for each of the three frames: the failing window is tried again in every frame and
    // not switched off after its first failure.
    const std::vector<std::string> faults = Faults::Take();
    ASSERT_EQ(faults.size(), 3);
    // The label holds a line feed, which the message has to turn into a blank.
    EXPECT_THAT(faults[0], testing::HasSubstr("(in Broken Window)")) << "named on one line";
    EXPECT_EQ(drawn, 3) << "the windows stay paired after a failure";
}

TEST_F(DevWindowsTest, TheKeyAndTheTouchSequenceShowAndHideTheHost)
{
    std::mutex guard;
    std::vector<std::string> said;
    // Entries may arrive on another thread, so the list is guarded by a mutex. Only the host's own
    // lines are kept, as other code logs as well.
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        const std::scoped_lock lock(guard);
        if (entry.Text.starts_with("DevManager "))
            said.push_back(entry.Text);
    });
    PressKey(Key::ScrollLock);
    EXPECT_TRUE(Host->visible);
    PressKey(Key::ScrollLock);
    EXPECT_FALSE(Host->visible);
    // The wait runs in real time and takes the lock for each look, since the lines may arrive
    // later than the frames that caused them.
    ASSERT_TRUE(AwaitInRealTime([&] {
        const std::scoped_lock lock(guard);
        return said.size() >= 2;
    }));
    {
        const std::scoped_lock lock(guard);
        EXPECT_THAT(said, ElementsAre("DevManager Enable", "DevManager Disable"));
    }

    // The entries are numbers of fingers held at once: one finger down gives 1, a second gives 2,
    // and lifting the second gives 1 again.
    Host->devSetting.TriggerMenuList = {1, 2, 1};
    const auto finger = [&](int id, TouchPhase phase) {
        // Five frames for each step, so a count that was entered on every frame would break the
        // sequence.
        Input::Post(InputEvent::Finger{id, phase, {100, 100}});
        RunFrames(5);
    };
    finger(1, TouchPhase::Began);
    finger(2, TouchPhase::Began);
    EXPECT_FALSE(Host->visible) << "holding two fingers adds one entry";
    finger(2, TouchPhase::Ended);
    RunFrames(2);
    EXPECT_TRUE(Host->visible);
    // Lifts the last finger, so that no touch is left held at the end of the test.
    finger(1, TouchPhase::Ended);
}

TEST_F(DevWindowsTest, TheDockTogglesAreStoredAndTheBlockerFollowsTheHost)
{
    Panel panel({{"Draw", {.Label = "Tester"}, [] {}}});
    Host->Register(panel, [] { return true; }, "Panel");
    Host->SetWindowVisible("Tester", true);
    EXPECT_EQ(StoredSettings::GetInt("DevGUI_Tester"), 1);
    Host->SetWindowVisible("Tester", false);
    // Hiding removes the stored key instead of writing 0, so a window that was never shown and one
    // hidden again look alike in the settings.
    EXPECT_FALSE(StoredSettings::HasKey("DevGUI_Tester"));

    // The blocker looks up its camera by this tag, so an object that carries it has to exist
    // before the host is shown.
    Spawn(R"(<Object><Canvas name="Front" tag="PopupRoot"/></Object>)");
    const auto blocker = Host->GetObject()->AddComponent<DebugTevraBlocker>();
    blocker->TevraBlockerPrefab = "Views/UI/ScreenBlockerView";
    blocker->TargetCameraTag = "PopupRoot";
    for (const bool shown : {true, false, true}) {
        // Set directly, without a key or Show, so the blocker has to follow the host's state
        // itself.
        Host->visible = shown;
        RunFrames();
        // The panel has to exist while hidden too: it is switched off, not destroyed.
        ASSERT_TRUE(blocker->Blocker());
        EXPECT_EQ(blocker->Blocker()->IsActiveSelf(), shown);
    }
    EXPECT_EQ(Scene::FindAll<ScreenBlocker>().size(), 1) << "one panel, switched on and off";

    const auto unset = Host->GetObject()->AddComponent<DebugTevraBlocker>();
    unset->TargetCameraTag = "PopupRoot";
    // Called directly instead of through the host, to test the component's answer with one setting
    // missing at a time.
    unset->OnVisible();
    EXPECT_FALSE(unset->Blocker()) << "without a template the messages are ignored";
    const auto cameraless = Host->GetObject()->AddComponent<DebugTevraBlocker>();
    cameraless->TevraBlockerPrefab = "Views/UI/ScreenBlockerView";
    cameraless->TargetCameraTag = "NoSuchTag";
    cameraless->OnVisible();
    EXPECT_FALSE(cameraless->Blocker()) << "without a camera too";
}

TEST_F(DevWindowsTest, TheHostDrawsOverTheGame)
{
    Panel panel({{"Draw", {.Label = "Tester", .visible = true}, [] {}}});
    Host->Register(panel, [] { return true; }, "Panel");
    // Taken while the host is hidden, as the picture to compare with.
    const Image before = Graphics::CaptureScreen();
    Host->Show();
    // The dock fits itself to its toggles, and shows from the frame after it first measures them.
    RunFrames(2);
    const Image after = Graphics::CaptureScreen();
    // The dock runs along the top, the window below it at the left.
    EXPECT_NE(before.Pixels[static_cast<size_t>(before.Width) * (before.Height - 20) + 600],
              after.Pixels[static_cast<size_t>(after.Width) * (after.Height - 20) + 600]);
    // The pictures hold their rows from the bottom up, so Height - 300 is a row 300 pixels below
    // the top edge. At 1280 by 720 this is row 420, column 200, inside the window.
    EXPECT_NE(before.Pixels[static_cast<size_t>(before.Width) * (before.Height - 300) + 200],
              after.Pixels[static_cast<size_t>(after.Width) * (after.Height - 300) + 200]);
}

TEST_F(DevWindowsTest, ScriptsTapTheTogglesByTheirLabelsAndSeeTheWindowsOverTheGame)
{
    Panel panel({{"Draw", {.Label = "Tester"}, [] {}}, {"Other", {.Label = "Two\nLines"}, [] {}}});
    Host->Register(panel, [] { return true; }, "Panel");
    // The query holds only the text and looks for it anew at each call, so one object serves while
    // the toggle appears and disappears.
    const TargetQuery toggle(ScriptLine::Word{.Text = "Tester", .IsQuoted = true});
    RunFrames(2);
    EXPECT_FALSE(toggle.IsVisible()) << "the host is hidden";
    Host->Show();
    RunFrames(2);
    // The label was given with a line feed; scripts find it with a blank in its place.
    EXPECT_TRUE(TargetQuery(ScriptLine::Word{.Text = "Two Lines", .IsQuoted = true}).IsVisible());
    std::string obstacle;
    const std::optional<Vector2> point = toggle.TouchPoint(obstacle);
    ASSERT_TRUE(point) << obstacle;
    EXPECT_LT(point->Y, static_cast<float>(Screen::Height())) << "the dock runs along the top";
    // Together with the line before, this places the point in the band of the dock's height under
    // the screen's top edge, with Y counted from the bottom.
    EXPECT_GT(point->Y, static_cast<float>(Screen::Height()) - DevManager::PANEL_HEIGHT * Host->ResizeRatio().Y);

    // Clicks by hand instead of with Tap, because the point is needed again at the end, when
    // nothing may take a touch there.
    Input::Post(InputEvent::MouseMove{*point});
    Input::Post(InputEvent::MousePress{MouseButton::Left, true});
    RunFrames();
    Input::Post(InputEvent::MousePress{MouseButton::Left, false});
    RunFrames(2);
    // The panel has two windows; the one found through the object is that of its first method, the
    // one just switched on.
    ASSERT_TRUE(Host->GetWindowTask(&panel));
    EXPECT_TRUE(Host->GetWindowTask(&panel)->visible());
    // The window fills the screen below the dock, and takes a touch anywhere on it.
    EXPECT_EQ(TargetQuery::WidgetAt({200, 100}), Host->GetObject());
    Host->SetWindowVisible("Tester", false);
    RunFrames(2);
    // With its last window hidden, the host must let touches through to the game outside the dock.
    EXPECT_FALSE(TargetQuery::WidgetAt({200, 100}));
    Host->Hide();
    RunFrames(2);
    EXPECT_FALSE(toggle.IsVisible());
    EXPECT_FALSE(TargetQuery::WidgetAt(*point));
}

TEST_F(DevWindowsTest, TheConsoleRunsItsCommandsAtTheEndOfTheFrame)
{
    const auto console = Host->GetObject()->AddComponent<DevConsole>();
    std::vector<std::string> arguments;
    // The command keeps its arguments for the checks and returns them as its output, one line for
    // each word.
    EXPECT_TRUE(console->AddCommand(" Echo ", "says it again", [&](const std::vector<std::string>& words) {
        arguments = words;
        return std::optional(words);
    }));
    EXPECT_FALSE(console->AddCommand("echo", "again", {})) << "the stored name is trimmed and lower-cased";
    // Deleting takes the name as it is given, without trimming or lower-casing, so this one is not
    // found.
    EXPECT_FALSE(console->DelCommand(" Echo "));

    // Submit only stores the line; the command runs at the end of the frame, so each call needs
    // one.
    const auto run = [&](const std::string& line) {
        console->Submit(line);
        RunFrames();
    };
    run("ECHO a  b");
    // The words are split at each single blank, so two blanks in a row leave an empty word between
    // them.
    EXPECT_THAT(arguments, ElementsAre("a", "", "b"));
    run("echo");
    // Without arguments the command still receives one empty word, not an empty list.
    EXPECT_THAT(arguments, ElementsAre(""));
    run("   ");
    run("nothing");
    // The line of blanks left no trace here or in the history, while the unknown command appears
    // in both. The empty lines are the empty words that echo returned.
    EXPECT_THAT(console->Output(), ElementsAre("> ECHO a  b", "a", "", "b", "> echo", "", "> nothing",
                                               R"(Undefined Command, please type "help" for more information.)"));
    EXPECT_THAT(console->History(), ElementsAre("ECHO a  b", "echo", "nothing")) << "trimmed to the newest three";

    run("help");
    // The last five lines are the help text: a rule of 27 signs, one line for each of the three
    // commands, and the rule again.
    EXPECT_THAT(std::vector(console->Output().end() - 5, console->Output().end()),
                ElementsAre(std::string(27, '='), "[help] = list all command registe.",
                            "[clear] = clear console result.", "[echo] = says it again", std::string(27, '=')));
    run("clear");
    EXPECT_TRUE(console->Output().empty()) << "its own echo goes too";

    EXPECT_TRUE(console->DelCommand("echo"));
    // Switching off and on again must neither double the built-in commands nor register a second
    // window.
    console->SetEnabled(false);
    console->SetEnabled(true);
    EXPECT_EQ(console->Commands().size(), 2);
    ASSERT_EQ(Host->Windows().size(), 1);
    EXPECT_EQ(Host->Windows()[0]->label(), "DevConsole");
}

TEST_F(DevWindowsTest, TheConsoleKeepsTheNewestHundredLines)
{
    const auto console = Host->GetObject()->AddComponent<DevConsole>();
    console->AddCommand("many", "", [](const std::vector<std::string>&) {
        return std::optional(std::vector<std::string>(150, "line"));
    });
    console->Submit("many");
    RunFrames();
    // The echoed "> many" and 150 lines make 151. The limit is applied on the next frame, which
    // drops the oldest 51.
    EXPECT_EQ(console->Output().size(), 151) << "trimming runs before the line";
    RunFrames();
    EXPECT_EQ(console->Output().size(), 100);
}

TEST(DevLogViewerTag, IsTheOutermostCallersFile)
{
    // The outermost caller is the last line that is not empty. Its tag starts after the last slash
    // and ends at the first dot, so "MainMenuViewModel.Commands.cpp" gives "MainMenuViewModel". A
    // trace without a line feed, or with nothing but line feeds, gives the fallback.
    const std::pair<std::string, std::string> cases[] = {
        {"no line feed", "Unknow"},
        {"src/ui/MainMenuViewModel.Commands.cpp:12\n", "MainMenuViewModel"},
        {"Korrin.Services:Run\nVessa.Net:Send\n\n", "Vessa"},
        {"\n\n", "Unknow"},
    };
    for (const auto& [trace, tag] : cases)
        EXPECT_EQ(DevLogViewer::FindTag(trace), tag) << trace;
}

TEST_F(DevWindowsTest, TheLogViewerKeepsFiltersAndTrimsItsLines)
{
    const auto viewer = Host->GetObject()->AddComponent<DevLogViewer>();
    for (int line = 1; line <= 101; ++line)
        viewer->HandleDefaultLog(fmt::format("line {}", line), "Net.Http:Get\n", LogKind::Info);
    // A line that begins like this is dropped on arrival, so it does not push out another one.
    viewer->HandleDefaultLog("GUI Error: dropped", "Net.Http:Get\n", LogKind::Error);
    ASSERT_EQ(viewer->Lines().size(), 100);
    EXPECT_EQ(viewer->Lines().front().message, "line 2");
    EXPECT_EQ(viewer->Lines().front().tag, "Net");

    viewer->SetFilterVisible("Net", false);
    // Read with a default of 1, so the 0 can only come from a stored value. The key is the bare
    // tag.
    EXPECT_EQ(StoredSettings::GetInt("Net", 1), 0);
    EXPECT_TRUE(viewer->ShownLines().empty());
    const auto later = Host->GetObject()->AddComponent<DevLogViewer>();
    later->HandleDefaultLog("hidden", "Net.Http:Get\n", LogKind::Info);
    EXPECT_FALSE(later->Filters().front().visible) << "a new viewer starts the tag hidden";

    // Shows the tag again, which also replaces the stored 0.
    viewer->SetFilterVisible("Net", true);
    viewer->Clear();
    // Collapsing joins only equal lines that follow each other: same, same, other, same shows as
    // three. Joining equal lines wherever they stand would give two.
    viewer->mCollapse = true;
    for (const char* text : {"same", "same", "other", "same"})
        viewer->HandleDefaultLog(text, "A:1\nB:2\n", LogKind::Warning);
    EXPECT_EQ(viewer->ShownLines().size(), 3);
    // The four lines are warnings, so switching warnings off empties the view although the lines
    // are still kept.
    viewer->mWarnToggle = false;
    EXPECT_TRUE(viewer->ShownLines().empty());

    viewer->SetMaxLength("1a2");
    // The letter is dropped and the digits around it are kept.
    EXPECT_EQ(viewer->MaxLength(), "12");
    viewer->SetMaxLength("");
    viewer->HandleDefaultLog("kept", "A:1\nB:2\n", LogKind::Info);
    // The four lines from before and the new one: an empty limit means no trimming, not a limit of
    // zero.
    EXPECT_EQ(viewer->Lines().size(), 5) << "an empty limit keeps what there is";
}

// The settings' "Max Length" takes digits only, five at most, as they are typed.
TEST_F(DevWindowsTest, TheLogViewersLimitTakesFiveDigitsAtMost)
{
    const auto viewer = Host->GetObject()->AddComponent<DevLogViewer>();
    viewer->mConfigPanel = true;
    Host->Show();
    RunFrames(3);
    // The field shows its current value, so it is found and given the focus by the text "100".
    Tap("100");
    Input::Post(InputEvent::Text{"4a56789"});
    RunFrames(2);
    // The digits go after "100" and the letter is skipped. With 4 and 5 the five places are full,
    // so the rest is refused.
    EXPECT_EQ(viewer->MaxLength(), "10045");
    EXPECT_TRUE(TargetQuery(ScriptLine::Word{.Text = "10045", .IsQuoted = true}).IsVisible()) << "as the field shows";
}

// The time panel's buttons set the time scale, "Speed x 0.1" to 0.18, and the frame-rate cap.
TEST_F(DevWindowsTest, TheLogViewersTimePanelSetsTheScaleAndTheFrameRate)
{
    const auto viewer = Host->GetObject()->AddComponent<DevLogViewer>();
    viewer->mTimePanel = true;
    Host->Show();
    RunFrames(3);
    // "Pause" stands before two other buttons on purpose: the panel has to take clicks at time
    // scale 0. "Resume" is last and leaves the scale at 1.
    const std::pair<const char*, float> scales[] = {
        {"Speed x 0.1", 0.18f}, {"Speed x 4", 4}, {"Pause", 0}, {"Speed x 0.5", 0.5f}, {"Resume", 1}};
    for (const auto& [button, scale] : scales) {
        Tap(button);
        EXPECT_EQ(Time::Scale(), scale) << button;
    }
    Tap("FPS 20");
    EXPECT_EQ(Time::TargetFrameRate(), 20);
    Tap("FPS 60");
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    Tap("FPS Unlimited");
    EXPECT_EQ(Time::TargetFrameRate(), -1) << "the display's own rate";

    // Every button shows its whole caption, the longest too.
    for (const char* caption : {"Speed x 0.1", "Speed x 0.5", "FPS Unlimited", "Pause"}) {
        const auto& items = DevGui::ShownItems();
        const auto button = std::ranges::find(items, std::string(caption), &DevGui::ShownItem::Text);
        ASSERT_NE(button, items.end()) << caption;
        // The item's area is in pixels and the text's width in units, so the area is divided by
        // the scale first.
        EXPECT_GT(button->Area.Width / DevGui::Scale().X, DevGui::TextWidth(caption)) << caption;
    }
}

TEST_F(DevWindowsTest, ALineHandedInWithoutATraceIsTracedToItsCaller)
{
    const auto viewer = Host->GetObject()->AddComponent<DevLogViewer>();
    viewer->HandleDefaultLog("untraced", "", LogKind::Info);
    // The caller is this test, so the trace starts with this file, and the tag is its name up to
    // the first dot.
    EXPECT_THAT(viewer->Lines().front().stackTrace, testing::StartsWith("DevWindowsTest.cpp:"));
    EXPECT_EQ(viewer->Lines().front().tag, "DevWindowsTest");
}

TEST_F(DevWindowsTest, ALineShowsItsTraceOnADoubleClick)
{
    const auto viewer = Host->GetObject()->AddComponent<DevLogViewer>();
    viewer->HandleDefaultLog("line", "A:1\nB:2\n", LogKind::Info);
    // The clicks fall at 0, 0.2, 0.7 and 0.9 seconds. Those at 0.2 and 0.9 follow the one before
    // closely enough to count as double; the one at 0.7 does not.
    viewer->ClickLine(0);
    RunSeconds(0.2);
    viewer->ClickLine(0);
    EXPECT_TRUE(viewer->Lines()[0].displayDetail);
    RunSeconds(0.5);
    viewer->ClickLine(0);
    EXPECT_TRUE(viewer->Lines()[0].displayDetail) << "a single click does nothing";
    RunSeconds(0.2);
    viewer->ClickLine(0);
    EXPECT_FALSE(viewer->Lines()[0].displayDetail) << "a second click 0.2 s after the last hides it";

    // The clicks are timed on the scaled clock, which stands still while the time scale is 0.
    Time::SetScale(0);
    for (const bool shown : {true, false}) {
        RunSeconds(1);
        viewer->ClickLine(0);
        // No scaled time passes between clicks, so each counts as the second of a pair: the first
        // shows the trace, the next hides it. The click that ended one pair also begins the next.
        EXPECT_EQ(viewer->Lines()[0].displayDetail, shown);
    }
    // The time scale belongs to the process, so it is put back for the tests that follow.
    Time::SetScale(1);
}

TEST_F(DevWindowsTest, TheLogViewerReceivesTheLogFromEveryThread)
{
    Spawn("<Object><VessaCrashReporter/></Object>");
    const auto viewer = Host->GetObject()->AddComponent<DevLogViewer>();
    Host->Show();
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back([thread] {
            for (int line = 0; line < 200; ++line)
                Log::Info("thread {} line {}", thread, line);
        });
    // The window's own writes meet the threads' appends.
    for (int frame = 0; frame < 20; ++frame) {
        // The limit alternates between 100 and 50, while the filter changes in steps of three
        // frames and the list is cleared at every fifth, so the writes meet in changing
        // combinations.
        viewer->SetMaxLength(frame % 2 ? "50" : "100");
        viewer->SetFilterVisible("DevWindowsTest", frame % 3 != 0);
        if (frame % 5 == 0)
            viewer->Clear();
        RunFrames();
    }
    for (std::thread& thread : threads)
        thread.join();
    viewer->SetMaxLength("100");
    // Written after the threads have been joined, so no other line of theirs can come after it.
    Log::Info("last");
    // Only the limit can be checked, because how many of the 800 lines remain depends on how the
    // threads and the clearing interleave.
    EXPECT_LE(viewer->Lines().size(), 100);
    EXPECT_EQ(viewer->Lines().back().message, "last");
}

TEST(DevLogViewerThreads, AppendsAndTheWindowsWritesDoNotRace)
{
    // A bare viewer without host or frames, so the threads meet nothing but the viewer's own
    // locking.
    DevLogViewer viewer;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back([&viewer, thread] {
            // Makes 2000 appends in all, from four threads, while the loop below changes the limit
            // and filter, reads and clears.
            for (int line = 0; line < 500; ++line)
                viewer.HandleDefaultLog(fmt::format("{} {}", thread, line), "A:1\nB:2\n", LogKind::Info);
        });
    for (int pass = 0; pass < 200; ++pass) {
        viewer.SetMaxLength(pass % 2 ? "20" : "100");
        viewer.SetFilterVisible("A", pass % 2 == 0);
        (void)viewer.ShownLines();
        if (pass % 10 == 0)
            viewer.Clear();
    }
    for (std::thread& thread : threads)
        thread.join();
    // The last pass is 199, which sets the limit to 20. The check allows the larger of the two
    // limits and leaves the exact number open.
    EXPECT_LE(viewer.Lines().size(), 100);
}

TEST(HUDFPSBars, FillUpToTheRateInItsColour)
{
    const HUDFPS::ColorSet colours;
    // A rate of 60 is above the 50 rows of the chart, so the bar is filled up to its last row, 49,
    // instead of running past it.
    const HUDFPS::EachBar full = HUDFPS::MakeBar(60, 50, colours);
    EXPECT_EQ(full.bar[49], colours.fast);
    EXPECT_NE(full.bar[0], colours.none);
    const HUDFPS::EachBar slow = HUDFPS::MakeBar(20, 50, colours);
    // For a rate of 20, row 20 is the bar's top in full colour, the rows above stay empty and
    // those below fade.
    EXPECT_EQ(slow.bar[20], colours.normal);
    EXPECT_EQ(slow.bar[21], colours.none);
    EXPECT_EQ(slow.bar[19], (Color32{128, 128, 0, 153})) << "half way to the clear black";

    // One rate from each band of colours, with the text rounded to two decimals.
    const std::tuple<float, std::string, Color32> texts[] = {
        {60, "60.00 FPS", {0, 255, 0, 255}}, {20, "20.00 FPS", {255, 255, 0, 255}}, {5, "5.00 FPS", {255, 0, 0, 255}}};
    for (const auto& [fps, text, colour] : texts) {
        EXPECT_EQ(HUDFPS::Text(fps), text);
        EXPECT_EQ(HUDFPS::TextColor(fps), colour);
    }
}

TEST_F(DevWindowsTest, TheFrameCounterSamplesEveryHalfSecond)
{
    const auto counter = Host->GetObject()->AddComponent<HUDFPS>();
    // 2400 frames of 1/60 s are 40 seconds, which gives 80 samples at two a second. The history
    // keeps the newest 50. The test calls CountFrame itself and runs no frames between, so nothing
    // else is counted.
    for (int frame = 0; frame < 60 * 40; ++frame)
        counter->CountFrame(1.0f / 60, 1);
    EXPECT_EQ(counter->Fps(), 60);
    EXPECT_EQ(counter->History().size(), 50);
    // A steady 30, as a scripted run plays, reads 30 and is drawn as 30: in green, its bar's top at row 30.
    for (int frame = 0; frame < 30; ++frame)
        counter->CountFrame(1.0f / 30, 1);
    EXPECT_EQ(counter->Fps(), 30);
    EXPECT_EQ(HUDFPS::TextColor(counter->Fps()), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(counter->History().back().bar[30], HUDFPS::ColorSet().fast);
    // The frames still take real time, but at scale 0 the rate must come out as 0 and not as a
    // division by zero.
    for (int frame = 0; frame < 60; ++frame)
        counter->CountFrame(1.0f / 60, 0);
    EXPECT_EQ(counter->Fps(), 0) << "no time passes at scale 0";
}

// The scene sets where it draws, and its chart keeps a sample for each column of that.
TEST_F(DevWindowsTest, TheFrameCounterTakesItsRectangleFromTheScene)
{
    const auto narrow =
        Spawn(R"(<Object><HUDFPS widgetRect="10, 10, 30, 20" updateInterval="1"/></Object>)")->GetComponent<HUDFPS>();
    for (int frame = 0; frame < 60 * 40; ++frame)
        narrow->CountFrame(1.0f / 60, 1);
    // With an interval of one second, 40 seconds give 40 samples. The rectangle is 30 wide, so 30
    // are kept, and 20 high, so each bar has 20 rows.
    EXPECT_EQ(narrow->History().size(), 30);
    EXPECT_EQ(narrow->History().back().bar.size(), 20);
}

// The range test's box of progress shows on every pass, whether or not the developer windows show.
TEST_F(DevWindowsTest, TheRangeTestsBoxShowsWithoutTheHost)
{
    // Taken before the tester is spawned, so that the box is the only new thing in the second
    // picture.
    const Image before = Graphics::CaptureScreen();
    // Its last set fetched already, so that it starts no exchange.
    const auto range = Spawn(R"(<Object><TestBehaviour startbun="16"/></Object>)")->GetComponent<TestBehaviour>();
    RunFrames(2);
    ASSERT_FALSE(Host->visible);
    const Image after = Graphics::CaptureScreen();
    const Vector2 scale = DevGui::Scale();
    // Takes a place in units counted from the top and finds its pixel in a picture whose rows run
    // from the bottom, hence the height less the scaled Y.
    const auto pixel = [&](const Image& image, float x, float y) {
        const auto column = static_cast<size_t>(x * scale.X);
        const auto row = static_cast<size_t>(static_cast<float>(image.Height) - y * scale.Y);
        return image.Pixels[static_cast<size_t>(image.Width) * row + column];
    };
    const Rect box = TestBehaviour::ProgressBox;
    // The first pair lies 8 units inside the box's lower right corner and must differ; the pair
    // below lies 40 units outside it and must be unchanged.
    EXPECT_NE(pixel(before, box.XMax() - 8, box.YMax() - 8), pixel(after, box.XMax() - 8, box.YMax() - 8))
        << "the box at the top left";
    EXPECT_EQ(pixel(before, box.XMax() + 40, box.YMax() + 40), pixel(after, box.XMax() + 40, box.YMax() + 40));
    EXPECT_EQ(range->ProgressText(), "16:0");
}

TEST(DebugConsoleButtonPlace, StaysInsideTheScreen)
{
    // The place is a fraction of the screen. At 1, 1 a button of 100 by 80 would start outside, so
    // it is moved back to 960 - 100 = 860 and 640 - 80 = 560. One larger than the screen is cut to
    // it and starts at 0, 0.
    EXPECT_EQ(DebugConsoleButton::Place({1, 1}, {100, 80}, 960, 640), (Rect{860, 560, 100, 80}));
    EXPECT_EQ(DebugConsoleButton::Place({0.5f, 0.5f}, {2000, 2000}, 960, 640), (Rect{0, 0, 960, 640}));
}

// The button is drawn in front of the host's dock and windows, so that it hides the host as it shows it.
TEST_F(DevWindowsTest, TheConsoleButtonStaysInFrontOfTheDockItShows)
{
    // Placed at the middle of the top edge, where the dock runs, so that the two overlap.
    Spawn(R"(<Object><DebugConsoleButton text="Dev" pos="0.5, 0" size="48, 28"/></Object>)");
    Panel panel({{"Draw", {.Label = "Tester", .visible = true}, [] {}}});
    Host->Register(panel, [] { return true; }, "Panel");
    RunFrames(2);
    // The second round starts from a dock that has been used and hidden, which could have changed
    // the order of drawing.
    for (int round = 0; round < 2; ++round) {
        Tap("Dev");
        EXPECT_TRUE(Host->visible);
        // The dock and the window come to the front as they are used, and as they show again.
        Tap("Tester");
        // The second tap undoes the first, so the window is visible again for the next round.
        Tap("Tester");
        Tap("Dev");
        EXPECT_FALSE(Host->visible) << "the dock lies under the button";
    }
}

// A scripted run takes the pictures a player sees: the button shows there only when the run asks for the windows.
TEST_F(DevWindowsTest, TheConsoleButtonShowsInAScriptedRunOnlyWithTheDeveloperFlag)
{
    // Spawns a new button for each setting, because the button decides when it starts whether to
    // stay enabled. The frames give it the chance to do so.
    const auto spawnButton = [this] {
        const auto button = Spawn(R"(<Object><DebugConsoleButton pos="1, 0.42" size="28, 28"/></Object>)")
                                ->GetComponent<DebugConsoleButton>();
        RunFrames();
        return button->IsEnabled();
    };
    LaunchSettings launch = Application::Settings();
    launch.DeveloperTools = false;
    Application::Launch(launch);
    EXPECT_FALSE(spawnButton());
    launch.DeveloperTools = true;
    Application::Launch(launch);
    EXPECT_TRUE(spawnButton());
}

TEST_F(DevWindowsTest, TheSpawnerNumbersCopiesByItsList)
{
    const auto spawner = Host->GetObject()->AddComponent<DevComponentLoader>();
    AddResource("things/Box.xml", R"(<Object name="Box"/>)");
    // A reference into the list of templates. It stays valid because nothing is added to that list
    // afterwards.
    DevComponentLoader::ScriptSetting& entry = spawner->prefabLoader.emplace_back();
    entry.prefab = "things/Box";
    EXPECT_EQ(DevComponentLoader::TemplateName(entry), "Box") << "its row shows the template's name, not its path";
    ASSERT_TRUE(spawner->Create(entry));
    EXPECT_FALSE(spawner->Create(entry)) << "one copy at most";

    // A copy destroyed elsewhere still counts until the list, as it is drawn, drops it.
    DestroyNow(entry.createdObject[0]);
    EXPECT_FALSE(spawner->Create(entry)) << "the destroyed copy is still listed";
    // Drops destroyed copies from the entry, which frees the place for a new one.
    DevComponentLoader::Forget(entry);
    ASSERT_TRUE(spawner->Create(entry));

    // Zero lifts the limit, where the default allowed one copy.
    entry.AllowCloned = 0;
    for (int copy = 0; copy < 4; ++copy)
        spawner->Create(entry);
    // Copy 002 deleted from the list, as its button does: the next copy is numbered by the list's length.
    DestroyNow(entry.createdObject[1]);
    entry.createdObject.erase(entry.createdObject.begin() + 1);
    // Five copies were listed and one was erased, so four remain and the next is named 005.
    EXPECT_EQ(spawner->Create(entry)->Name(), "Box(Clone 005)");
    // The copy made earlier as 005 has moved to index 3, so two copies now bear the same name.
    // Names do not identify a copy.
    EXPECT_EQ(entry.createdObject[3]->Name(), "Box(Clone 005)");
    // Five copies at 20 units each; the three left below give 60.
    EXPECT_EQ(spawner->ListHeight(entry), 100);
    entry.createdObject.resize(3);
    EXPECT_EQ(spawner->ListHeight(entry), 60);

    const auto census = DevDetectLeak::Census(true);
    ASSERT_FALSE(census.empty());
    // Sorted by count with the largest first; equal counts may stand in any order.
    EXPECT_TRUE(std::ranges::is_sorted(census, std::greater{}, &std::pair<std::string, int>::second));

    spawner->SetEnabled(false);
    // Disabling the component clears its list of copies, while the entry with the template's path
    // stays.
    EXPECT_TRUE(entry.createdObject.empty());
}

TEST_F(DevWindowsTest, TheAutomaticPlayerTakesTwoPausesAndThreeChances)
{
    const auto player = Host->GetObject()->AddComponent<AutoPlayer>();
    EXPECT_TRUE(Host->GetObject()->SurvivesSceneLoad) << "it plays on across the loads of scenes";
    EXPECT_EQ(AutoPlayer::Instance(), player);
    const auto second = SceneObject::Create("Second")->AddComponent<AutoPlayer>();
    // The second player is removed when frames run, after which its handle tests as empty and the
    // first is still the instance.
    RunFrames();
    EXPECT_FALSE(second) << "one automatic player at a time";
    EXPECT_EQ(AutoPlayer::Instance(), player);
    // Five values: the two pauses, then three chances. The blank after a comma is accepted.
    player->ApplySettings("1, 3,0.5,1,0");
    EXPECT_EQ(player->ActionInterval, 1);
    EXPECT_EQ(player->CommandInterval, 3);
    EXPECT_EQ(player->MoveFurnitureProbability, 0.5f);
    EXPECT_EQ(player->BuyFurnitureProbability, 1);
    // In order: empty, a value short, a chance above 1, a word, a negative pause, and a value too
    // many.
    for (const char* wrong : {"", "1,2,0,0", "1,2,0,0,2", "1,2,0,0,x", "-1,2,0,0,0", "1,2,0,0,0,0"})
        EXPECT_THROW(player->ApplySettings(wrong), ArgumentError) << wrong;
    // Several of the wrong texts hold a 0 in this place, so the 1 shows that the whole text is
    // checked before anything is stored.
    EXPECT_EQ(player->BuyFurnitureProbability, 1) << "a wrong text changes nothing";
}

TEST_F(DevWindowsTest, TheFreeCameraVisitsTheOtherCamerasInTurn)
{
    // The body has no gravity, so the camera does not fall while frames run and positions can be
    // compared exactly.
    const auto devCamera =
        Spawn(R"(<Object name="Free"><Camera/><Body useGravity="false"/></Object>)")->AddComponent<DevCamera>();
    const Vector3 start = devCamera->GetTransform()->Position();
    PressKey(Key::F4);
    EXPECT_EQ(devCamera->GetTransform()->Position(), start) << "no other camera to go to";

    Spawn(R"(<Object position="1, 0, 0"><Camera/></Object>)");
    Spawn(R"(<Object position="2, 0, 0"><Camera/></Object>)");
    std::vector<float> visited;
    // Four jumps over two cameras go round twice, so the first and third stops must match, as must
    // the second and fourth. Which camera comes first is left open.
    for (int jump = 0; jump < 4; ++jump) {
        devCamera->NextCamera();
        visited.push_back(devCamera->GetTransform()->Position().X);
    }
    EXPECT_EQ(visited[0], visited[2]);
    EXPECT_EQ(visited[1], visited[3]);
    EXPECT_NE(visited[0], visited[1]);

    // The viewport is remembered so that the second press can be seen to restore it exactly.
    const Rect corner = devCamera->GetComponent<Camera>()->Viewport;
    PressKey(Key::F3);
    EXPECT_EQ(devCamera->GetComponent<Camera>()->Viewport, (Rect{0, 0, 1, 1}));
    PressKey(Key::F3);
    EXPECT_EQ(devCamera->GetComponent<Camera>()->Viewport, corner);

    EXPECT_EQ(devCamera->Push(), 5);
    // Push reads the state of the keys, which changes only once a frame has run after the event.
    Input::Post(InputEvent::KeyPress{Key::LeftShift, true});
    RunFrames();
    EXPECT_EQ(devCamera->Push(), 50) << "ten times as fast with Shift";
    Input::Post(InputEvent::KeyPress{Key::LeftShift, false});
    RunFrames();
    Input::Post(InputEvent::KeyPress{Key::RightShift, true});
    RunFrames();
    EXPECT_EQ(devCamera->Push(), 50) << "the right Shift in the frame it went down";
    RunFrames();
    EXPECT_EQ(devCamera->Push(), 5) << "and not while it is held";
    Input::Post(InputEvent::KeyPress{Key::RightShift, false});
    RunFrames();
}

TEST_F(DevWindowsTest, TheFlightCameraMovesOnlyWithTheRightButtonAndGlidesOnceTheModelsAreIn)
{
    const auto flight =
        Spawn(R"(<Object name="Flight" position="0, 0, -10"><Camera/></Object>)")->AddComponent<CameraManager0000>();
    // The key stays down through the next part, so the right button alone makes the difference.
    Input::Post(InputEvent::KeyPress{Key::W, true});
    RunFrames(10);
    EXPECT_EQ(flight->TargetPosition(), Vector3::Zero) << "the button is up";
    EXPECT_EQ(flight->GetTransform()->Position(), (Vector3{0, 0, -10})) << "no glide before the import is done";

    Input::Post(InputEvent::MousePress{MouseButton::Right, true});
    RunFrames(10);
    EXPECT_GT(flight->TargetPosition().Z, 0) << "forward while the button is held";
    EXPECT_TRUE(Input::IsCursorLocked());
    Input::Post(InputEvent::KeyPress{Key::W, false});
    Input::Post(InputEvent::MousePress{MouseButton::Right, false});
    RunFrames();
    EXPECT_FALSE(Input::IsCursorLocked());
    // The target has moved, but the camera itself must still stand where it was, because it
    // follows only once ImportDone is set.
    const Vector3 sent = flight->TargetPosition();
    EXPECT_EQ(flight->GetTransform()->Position(), (Vector3{0, 0, -10}));

    flight->ImportDone = true;
    // The camera nears its target bit by bit over many frames, so the comparison allows a small
    // remainder.
    RunFrames(300);
    EXPECT_NEAR(flight->GetTransform()->Position().Z, sent.Z, 0.01f) << "glided to where it was sent";
}

}

TEST_F(DevWindowsTest, TheRequestDebuggerMirrorsTheNetworkAndListsTheWaitingDownloads)
{
    if (!Device::IsDebugBuild())
        GTEST_SKIP() << "an optimised build leaves the request debugger out";
    using namespace Vessa::Net;
    // The device's network is the process's: it starts offline whatever an earlier test found.
    NetworkStatus::NetworkReachability = AdapterConnectivity::NotReachable;
    const auto debugger =
        Spawn("<Object><Vessa.Net.HttpRequestDebugger/></Object>")->GetComponent<HttpRequestDebugger>();
    RunFrames();
    EXPECT_EQ(debugger->ConnectionType, "No connection");
    EXPECT_EQ(debugger->LastAvailableDateTime, "Never");

    NetworkStatus::NetworkReachability = AdapterConnectivity::ReachableViaLocalAreaNetwork;
    // Tells the request layer that there is a connection; the debugger copies its fields from
    // there during the next frames.
    HttpRequest::ExecuteOnInternetConnectionAvailable();
    RunFrames();
    EXPECT_EQ(debugger->ConnectionType, "WIFI/LAN");
    EXPECT_TRUE(debugger->InternetAvailable);
    // The layer makes no connection test, so its moments stay unset whatever it hears.
    EXPECT_EQ(debugger->LastAvailableDateTime, "Never");
    EXPECT_EQ(debugger->LastDroppedDateTime, "Never");
    EXPECT_EQ(debugger->LastTestedDateTime, "Never");
    EXPECT_FALSE(debugger->IsTesting);
    EXPECT_GE(debugger->MaxThreads, 1);
    // The switch is a field that the debugger reads in its update and sets back. The connection
    // was available before and must stay so.
    debugger->ForceCheckInternetAvailable = true;
    RunFrames();
    EXPECT_FALSE(debugger->ForceCheckInternetAvailable) << "a switch acts once";
    EXPECT_TRUE(debugger->InternetAvailable);

    // A queue that may start nothing keeps what it is given, however often it is called.
    const auto downloads = HttpDownloadControl::Instance();
    // With no connection allowed the queue cannot start a download, so the loopback address is not
    // contacted and the entry stays in line.
    downloads->MaxConnections = 0;
    downloads->AddRequest(downloads->CreateDownloadRequest("http://127.0.0.1:9/a.bun"));
    // Asks the queue to go on, which must not get round the limit of zero connections: both files
    // are still listed below, in the order they were added.
    debugger->ForceNextHttpDownload = true;
    RunFrames(3);
    EXPECT_FALSE(debugger->ForceNextHttpDownload) << "a switch acts once";
    downloads->AddRequest(downloads->CreateDownloadRequest("http://127.0.0.1:9/b.bun"));
    const auto data = HttpRequestDebugger::RequestData();
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0]["RequestType"].ToString(), "file");
    EXPECT_EQ(data[0]["Url"].ToString(), "http://127.0.0.1:9/a.bun");
    // Every file, the current one or one in line, reads as downloading.
    EXPECT_EQ(data[0]["Status"].ToString(), "Downloading");
    EXPECT_EQ(data[1]["Status"].ToString(), "Downloading");
}

TEST_F(DevWindowsTest, TheRequestDebuggerListsTheRunningDownloadAndEachOneInLine)
{
    using namespace Vessa::Net;
    NetworkStatus::NetworkReachability = AdapterConnectivity::ReachableViaLocalAreaNetwork;
    // The downloads need a dispatcher on the main thread to hand their results back to.
    SceneObject::Create("Dispatcher")->AddComponent<Vessa::Threading::UIThreadDispatcherRunner>();
    // The kernel takes the connection, and nobody answers: the download stays the current one.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free one, and getsockname reads it back after the bind, for
    // use in the address of the download.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    const auto downloads = HttpDownloadControl::Instance();
    // One connection is enough for this download and leaves none for the second request for the
    // same file, which has to wait in line.
    downloads->MaxConnections = 1;
    const auto request =
        downloads->CreateDownloadRequest(fmt::format("http://127.0.0.1:{}/a.bun", ntohs(address.sin_port)));
    request->Send();
    // The connection is made on another thread, so the wait is in real time, with a limit of ten.
    ASSERT_TRUE(AwaitInRealTime([&] { return downloads->CurrentRequest() == request; }, 10));
    // Asked for again while it runs, the file is in line as well as under way.
    downloads->AddRequest(request);
    const auto data = HttpRequestDebugger::RequestData();
    ASSERT_EQ(data.size(), 2u);
    // The request is listed twice, once as the current one and once as waiting, and both entries
    // name the same file.
    EXPECT_EQ(data[0]["Url"].ToString(), data[1]["Url"].ToString());

    // Set before the listener closes: once the running download fails, the repeated request must
    // not start in its place.
    downloads->MaxConnections = 0;
    shutdown(listener, SHUT_RDWR);
    // Closing the listener resets the connection that nobody accepted, which ends the download.
    close(listener);
    // Waits until no connection is left, so that the download does not run on into the next test.
    ASSERT_TRUE(AwaitInRealTime([&] { return downloads->ConnectionCount() == 0; }, 60));
    RunFrames(2);
}
