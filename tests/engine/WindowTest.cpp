// The desktop window under a real X server, driven by real mouse and key events.

#include "engine/host/Window.h"
#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Bytes.h"
#include "runtime/ScopeExit.h"
#include "runtime/io/File.h"
#include "runtime/text/Strings.h"
#include "support/VirtualDisplay.h"
#include "support/engine/EngineTest.h"
#include "support/engine/Pixels.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <gmock/gmock.h>
#include <thread>

/// A failed comparison shows the lines of the state.
void PrintTo(const WindowState& state, std::ostream* out)
{
    *out << '"' << state.ToText() << '"';
}

namespace {

// Opens a 400 by 300 window on a virtual display of its own. The display is a member, so it is up
// before SetUp opens the window.
class WindowTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // SDL reads this when its video starts, so it is set before the window is made.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        Image icon(16, 16, {229, 81, 127, 255});
        _window.emplace("Window test", 400, 300, icon);
        Id = VirtualDisplay::FindWindow("Window test");
        const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        // A known colour over the whole view, which the screenshot test looks for.
        camera->BackgroundColor = Color::Parse("#2FB3A6");
    }

    void TearDown() override
    {
        // The scene goes first, then the graphics, and last the window that they draw in.
        EngineTest::TearDown();
        Graphics::Close();
        _window.reset();
    }

    /// Sends input with xdotool, then handles events and runs frames until `seen` holds. The minute stands only for a
    /// hang: a busy machine can keep the server's events from the window for seconds.
    [[nodiscard]] bool Send(const std::string& xdotool, const std::function<bool()>& seen)
    {
        // The input is sent once; the loop below only waits for its effect and never repeats it.
        VirtualDisplay::Run("xdotool " + xdotool);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            _window->HandleEvents(false);
            // Frames run between the checks, so `seen` can gather what lasts for one frame, such
            // as a press or typed text.
            RunFrames();
            if (seen())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    WindowState State() const { return _window->State(); }

    std::string Id;

private:
    VirtualDisplay _display;
    std::optional<Window> _window;
};

TEST_F(WindowTest, HasItsTitleAndIconAndCanBeResized)
{
    EXPECT_EQ(VirtualDisplay::Run("xdotool getwindowname " + Id), "Window test");
    EXPECT_THAT(VirtualDisplay::Run("xprop -id " + Id + " _NET_WM_ICON"), testing::HasSubstr("Icon (16 x 16)"));
    const std::string hints = VirtualDisplay::Run("xprop -id " + Id + " WM_NORMAL_HINTS");
    // The size that the window was opened with is also its smallest.
    EXPECT_THAT(hints, testing::HasSubstr("minimum size: 400 by 300"));
    // A window of fixed size would carry a maximum as well.
    EXPECT_THAT(hints, testing::Not(testing::HasSubstr("maximum size")));

    ASSERT_TRUE(
        Send("windowsize " + Id + " 640 480", [] { return Screen::Width() == 640 && Screen::Height() == 480; }));
    const std::string shot = DataFolder() + "/shot.png";
    Graphics::SaveScreenshot(shot);
    const Image image = *Image::Decode(File::ReadAllBytes(shot));
    EXPECT_EQ(image.Width, 640);
    EXPECT_EQ(image.Height, 480);
    // The far corner lies outside the first 400 by 300, so it has the camera's colour only if the
    // drawing surface grew with the window.
    EXPECT_TRUE(Looks(image.At(639, 479), Color::Parse("#2FB3A6")));
}

TEST_F(WindowTest, TheMouseAndTheKeysArriveAsInput)
{
    bool pressed = false, released = false;
    // The press and the release may arrive in one frame or in two, so both are gathered until the
    // release is seen. The pointer stands 50 pixels below the top of a window 300 high: from the
    // bottom that is 300 - 50 - 0.5 = 249.5, and across it is 100 + 0.5.
    ASSERT_TRUE(Send("mousemove --window " + Id + " 100 50 click 1", [&] {
        pressed |= Input::WasPressed(MouseButton::Left);
        released |= Input::WasReleased(MouseButton::Left);
        return released;
    }));
    EXPECT_TRUE(pressed);
    // Pixels from the bottom left, at the middle of the pixel.
    EXPECT_EQ(Input::MousePosition(), Vector2(100.5f, 249.5f));
    // A mouse click must not be reported as a touch as well.
    EXPECT_TRUE(Input::Touches().empty());

    // The button goes down and up in separate calls, with a move between them, so that it is held
    // over several frames.
    EXPECT_TRUE(Send("mousedown 3", [] { return Input::IsHeld(MouseButton::Right); }));
    EXPECT_TRUE(Send("mousemove --window " + Id + " 160 50", [] { return Input::MousePosition().X == 160.5f; }));
    EXPECT_TRUE(Send("mouseup 3", [] { return !Input::IsHeld(MouseButton::Right); }));
    // X reports the wheel as buttons: 4 is a turn up, 5 a turn down.
    EXPECT_TRUE(Send("click 4", [] { return Input::Wheel() > 0; }));
    EXPECT_TRUE(Send("click 5", [] { return Input::Wheel() < 0; }));

    // X names of keys beside the keys that the game sees. Escape arrives as Back.
    const std::pair<const char*, Key> keys[] = {
        {"Escape", Key::Back},
        {"F1", Key::F1},
        {"F4", Key::F4},
        {"Scroll_Lock", Key::ScrollLock},
        {"Shift_R", Key::RightShift},
        {"Control_L", Key::LeftControl},
    };
    for (const auto& [name, key] : keys)
        EXPECT_TRUE(Send(fmt::format("key {}", name), [key] { return Input::WasPressed(key); })) << name;
    std::string typed;
    // The lambda adds the text of the latest frame and compares the sum. A letter that came twice
    // would make the sum overshoot, and the wait would then run out.
    EXPECT_TRUE(Send("type 'ab'", [&] { return (typed += Input::TypedText()) == "ab"; })) << typed;
}

TEST_F(WindowTest, HidingPausesAndFocusAloneDoesNot)
{
    ASSERT_TRUE(Send("windowfocus --sync " + Id, [] { return Application::HasFocus(); }));
    // A search of depth 0 finds the root window, which can take the focus without hiding the
    // game's window.
    const std::string root = VirtualDisplay::Run("xdotool search --maxdepth 0 --name ''");
    ASSERT_TRUE(Send("windowfocus " + root, [] { return !Application::HasFocus(); }));
    EXPECT_FALSE(Application::IsPaused());

    ASSERT_TRUE(Send("windowunmap --sync " + Id, [] { return Application::IsPaused(); }));
    const int frame = Time::FrameCount();
    RunFrames(3);
    // A paused game counts no frames, even when they are asked for.
    EXPECT_EQ(Time::FrameCount(), frame);
    ASSERT_TRUE(Send("windowmap --sync " + Id, [] { return !Application::IsPaused(); }));
}

// Hidden, the window loses the pointer's hold: the button is let go over whatever lies there then.
TEST_F(WindowTest, AButtonLetGoWhileTheWindowWasHiddenIsUpWhenItComesBack)
{
    ASSERT_TRUE(
        Send("mousemove --window " + Id + " 200 150 mousedown 1", [] { return Input::IsHeld(MouseButton::Left); }));
    // Waits for the pause first, so the release that follows happens while the window is surely
    // hidden.
    ASSERT_TRUE(Send("windowunmap --sync " + Id, [] { return Application::IsPaused(); }));
    // Run directly and not through Send, as no effect is to be awaited while the window is hidden.
    VirtualDisplay::Run("xdotool mouseup 1");
    EXPECT_TRUE(Send("windowmap --sync " + Id, [] { return !Application::IsPaused(); }));
    RunFrames(2);
    EXPECT_FALSE(Input::IsHeld(MouseButton::Left)) << "the game would drag on with no button down";
}

// No window manager looks after this display: the game itself must make the window cover it, and the size that it
// lays the screens out for must be the window's own.
TEST_F(WindowTest, F11GoesFullScreenAndBackAndTheWindowedSizeIsKept)
{
    // Moves away from the opening size of 400 by 300, so that coming back to that one instead
    // would show.
    ASSERT_TRUE(Send("windowsize " + Id + " 640 480", [] { return Screen::Width() == 640; }));
    const auto geometry = [this] { return VirtualDisplay::Run("xdotool getwindowgeometry " + Id); };
    const std::string windowed = geometry();
    ASSERT_THAT(windowed, testing::HasSubstr("Geometry: 640x480"));
    // The virtual display measures 1280 by 800, and the window must cover all of it.
    ASSERT_TRUE(Send("key --window " + Id + " F11", [] { return Screen::Width() == 1280 && Screen::Height() == 800; }));
    EXPECT_THAT(geometry(), testing::HasSubstr("Position: 0,0 (screen: 0)\n  Geometry: 1280x800"));
    // The window uses the key up itself; the game does not get to see it.
    EXPECT_FALSE(Input::WasPressed(Key::F11));
    ASSERT_TRUE(Send("key --window " + Id + " F11", [] { return Screen::Width() == 640 && Screen::Height() == 480; }));
    // Compares the whole text, so that the position counts as much as the size.
    EXPECT_EQ(geometry(), windowed) << "its place and size as they were";
}

// Nothing holds the window to its smallest size here, and the size that it keeps must be one that it can open at.
TEST_F(WindowTest, ASizeTooSmallToOpenAtIsNotKept)
{
    ASSERT_TRUE(Send("windowsize " + Id + " 640 480", [] { return Screen::Width() == 640; }));
    // The screen does follow the window down to 30 by 20; it is only the remembered size that
    // stays.
    ASSERT_TRUE(Send("windowsize " + Id + " 30 20", [] { return Screen::Width() == 30; }));
    std::vector<std::string> refused;
    // Goes through the text form, because Parse refuses sizes that are too small: an empty list of
    // refusals shows that the written state can be read back whole.
    const WindowState kept = WindowState::Parse(State().ToText(), &refused);
    EXPECT_THAT(refused, testing::IsEmpty());
    EXPECT_EQ(std::pair(kept.Width, kept.Height), std::pair(640, 480));
}

TEST_F(WindowTest, DrawStatesWaitWhileAScreenIsAwaitedAndArePreparedFromTheFrameAfterItShows)
{
    // Takes real entries from the shipped list; two of them are enough to see whether any are
    // prepared.
    const auto shipped =
        Strings::Split(AsText(Resources::ReadFile("shaders/draw-states.txt")), '\n', Strings::Empty::Remove);
    ASSERT_GE(shipped.size(), 2u);
    const auto frames = [this](int count) {
        for (int frame = 0; frame < count; ++frame) {
            Graphics::ShowAgain();
            RunFrames();
        }
    };
    Graphics::PrepareDrawStates({shipped.begin(), shipped.begin() + 2});
    Graphics::HoldDrawStatesUntilShown();
    frames(3);
    // Three frames have passed and both states still wait, since no screen has been noted as
    // shown.
    EXPECT_EQ(Graphics::DrawStatesToPrepare(), 2);
    // The frame that shows the screen still waits.
    Graphics::NoteWhenShown("The screen");
    frames(1);
    EXPECT_EQ(Graphics::DrawStatesToPrepare(), 2);
    // At most ten frames, however many states one frame prepares.
    for (int frame = 0; frame < 10 && Graphics::DrawStatesToPrepare() > 0; ++frame)
        frames(1);
    EXPECT_EQ(Graphics::DrawStatesToPrepare(), 0);
}

/// A window opened as an earlier one closed; one to a process, as the graphics context is.
class RememberedWindowTest : public EngineTest {
protected:
    // Opens no window: each test makes its own from the state that it is about.
    void SetUp() override
    {
        EngineTest::SetUp();
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }

    // A test's window is a local variable and is gone by now, so the graphics close after it here.
    void TearDown() override
    {
        EngineTest::TearDown();
        Graphics::Close();
    }

    // A member, so that it outlives the window inside the test.
    const VirtualDisplay Display;
};

TEST_F(RememberedWindowTest, OpensWhereAndAsTheLastOneClosed)
{
    const WindowState last{.Place = std::pair{40, 30}, .Width = 500, .Height = 360};
    const Window again("Again", last, Image(16, 16, {229, 81, 127, 255}));
    // Compared before any event is handled: the state must be right from the moment of opening.
    EXPECT_EQ(again.State(), last);
    EXPECT_EQ(Screen::Width(), 500);
    // Asks the X server as well, because the state could name a place where the window does not
    // stand.
    const std::string geometry =
        VirtualDisplay::Run("xdotool getwindowgeometry " + VirtualDisplay::FindWindow("Again"));
    EXPECT_THAT(geometry, testing::HasSubstr("Position: 40,30"));
}

TEST_F(RememberedWindowTest, AStateWithALineThatIsRefusedStillOpensWhereTheRestSays)
{
    // The second size is too small and refused, and 500 by 360 from the line before it stands: a
    // refused line does not undo an earlier one of its kind.
    const Window again("Again", WindowState::Parse("place 40 30\nsize 500x360\nsize 20x20\n"),
                       Image(16, 16, {229, 81, 127, 255}));
    EXPECT_EQ(again.State(), (WindowState{.Place = std::pair{40, 30}, .Width = 500, .Height = 360}));
    EXPECT_EQ(Screen::Width(), 500);
    const std::string geometry =
        VirtualDisplay::Run("xdotool getwindowgeometry " + VirtualDisplay::FindWindow("Again"));
    EXPECT_THAT(geometry, testing::HasSubstr("Position: 40,30"));
}

TEST_F(RememberedWindowTest, APlaceOffTheDisplayIsPassedOverAndFullScreenComesBack)
{
    // The place lies far outside the display of 1280 by 800.
    const Window lost("Lost", {.Place = std::pair{5000, 4000}, .Width = 500, .Height = 360, .FullScreen = true},
                      Image(16, 16, {229, 81, 127, 255}));
    EXPECT_TRUE(lost.IsFullScreen());
    // The screen takes the display's width, while the state below goes on holding the windowed
    // size.
    EXPECT_EQ(Screen::Width(), 1280);
    const WindowState state = lost.State();
    EXPECT_TRUE(state.FullScreen);
    EXPECT_EQ(std::pair(state.Width, state.Height), std::pair(500, 360)) << "the windowed size is kept";
    // Having no place passes, and so does one on the display; a place beyond the right edge fails.
    EXPECT_FALSE(state.Place && state.Place->first >= 1280) << "the lost place is not kept";
}

// A window manager places a new window that nearly fills the display by rules of its own, wherever it asks to be:
// here at the foot of the display. It goes back to where it was left, and the state keeps that place.
TEST_F(RememberedWindowTest, UnderAWindowManagerATallWindowComesBackWhereItWasLeft)
{
    // Made before the window, so that it is already there to place it.
    const WindowManager manager;
    // With 32 pixels above it the window ends at 752 of 800, which leaves little room for a frame.
    const WindowState last{.Place = std::pair{0, 32}, .Width = 1000, .Height = 720};
    Window again("Tall", last, Image(16, 16, {229, 81, 127, 255}));
    const std::string id = VirtualDisplay::FindWindow("Tall");
    // The frame's place: the window's on the display, less the frame's left and top sides.
    const std::string frame = fmt::format(
        "eval $(xwininfo -id {0} | awk '/Absolute upper-left X/ {{print \"x=\" $NF}} /Absolute upper-left Y/ "
        "{{print \"y=\" $NF}}'); sides=$(xprop -id {0} _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'); set -- "
        "$sides; echo $((x - $1)),$((y - $3))",
        id);
    std::string place;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The server lists a frame's sides as left, right, top and bottom, so the script subtracts the
    // first and the third. The window may first appear elsewhere and be moved later, hence the
    // polling.
    while ((place = VirtualDisplay::Run(frame)) != "0,32" && std::chrono::steady_clock::now() < end) {
        again.HandleEvents(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(place, "0,32");
    // Another 200 milliseconds of events, so that a late notice from the window manager gets the
    // chance to disturb the state.
    for (int pass = 0; pass < 10; ++pass) {
        again.HandleEvents(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(again.State(), last);
}

/// The window under a window manager, which maximises it and takes it to full screen by its own keys as well.
class ManagedWindowTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        setenv("SDL_VIDEODRIVER", "x11", 1);
        _window.emplace("Managed", WindowState{.Place = std::pair{40, 30}, .Width = 400, .Height = 300},
                        Image(16, 16, {229, 81, 127, 255}));
        Id = VirtualDisplay::FindWindow("Managed");
        // The manager's keys act on the active window, so the test waits until this one is.
        VirtualDisplay::Run("xdotool windowactivate --sync " + Id);
    }

    void TearDown() override
    {
        EngineTest::TearDown();
        Graphics::Close();
        _window.reset();
    }

    /// Sends input, then handles events until the window manager has the window in or out of `state` and its size
    /// has reached the screen. The minute stands only for a hang.
    void Await(const std::string& xdotool, const std::string& state, bool in)
    {
        // The input goes out once. After it, the state comes from the window manager and the size
        // from the server; both have to agree with what is awaited, as they may change at
        // different moments.
        VirtualDisplay::Run("xdotool " + xdotool);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Zero until a geometry has been read.
        for (int width = 0, height = 0; std::chrono::steady_clock::now() < end;) {
            _window->HandleEvents(false);
            const bool there =
                VirtualDisplay::Run("xprop -id " + Id + " _NET_WM_STATE").find("_NET_WM_STATE_" + state) !=
                std::string::npos;
            const std::string geometry = VirtualDisplay::Run("xdotool getwindowgeometry " + Id);
            // The order matters: width and height are compared only after sscanf has filled both.
            if (there == in &&
                std::sscanf(geometry.substr(geometry.find("Geometry:")).c_str(), "Geometry: %dx%d", &width, &height) ==
                    2 &&
                width == Screen::Width() && height == Screen::Height())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // FAIL returns from Await alone, which is why Await returns nothing; the test that called
        // it runs on.
        FAIL() << xdotool << ": the screen never took the window's size";
    }

    /// Handles events until `seen` holds, for at most `time`; whether it came to hold.
    bool HandleEventsUntil(const std::function<bool()>& seen, std::chrono::milliseconds time)
    {
        for (const auto end = std::chrono::steady_clock::now() + time; std::chrono::steady_clock::now() < end;) {
            _window->HandleEvents(false);
            if (seen())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    WindowState State() const { return _window->State(); }

    std::string Id;

private:
    // The order of these three counts: the display comes up first, then the manager, then the
    // window, and they go in reverse.
    const VirtualDisplay _display;
    const WindowManager _manager;
    std::optional<Window> _window;
};

TEST_F(ManagedWindowTest, AMaximisedWindowKeepsItsWindowedPlaceAndSizeAndF11ComesBackToIt)
{
    const WindowState windowed{.Place = std::pair{40, 30}, .Width = 400, .Height = 300};
    // The frame's corner is what is kept. Keeping the inner window's corner would shift the window
    // by the frame's sides at each restart.
    EXPECT_EQ(State(), windowed) << "the frame, not the window inside it, stands at the place";

    // The manager's own key, sent to whatever has the focus. F11 is sent to the window by its id,
    // since the game answers that one.
    Await("key alt+F10", "MAXIMIZED_VERT", true);
    EXPECT_GT(Screen::Width(), 1000);
    // Differs from the windowed state in one flag: the screen is now over 1000 wide, yet the state
    // still holds 40,30 and 400 by 300.
    WindowState maximised = windowed;
    maximised.Maximised = true;
    EXPECT_EQ(State(), maximised);

    // Goes to full screen without leaving the maximised state first.
    Await("key --window " + Id + " F11", "FULLSCREEN", true);
    EXPECT_EQ(Screen::Width(), 1280);
    // Full screen over a maximised window keeps that under it, for a restart to come back to.
    WindowState fullScreen = maximised;
    fullScreen.FullScreen = true;
    EXPECT_EQ(State(), fullScreen);
    Await("key --window " + Id + " F11", "FULLSCREEN", false);
    EXPECT_EQ(State(), maximised) << "leaving full screen, the window is maximised again";

    Await("key alt+F10", "MAXIMIZED_VERT", false);
    // The size from before both changes has come through maximising and full screen.
    EXPECT_EQ(Screen::Width(), 400);
    EXPECT_EQ(State(), windowed);
}

TEST_F(ManagedWindowTest, FullScreenThatTheWindowManagerGivesCountsAsTheGamesOwn)
{
    // The game has no part in this switch and learns of it from the manager.
    Await("key alt+F9", "FULLSCREEN", true);
    EXPECT_EQ(Screen::Width(), 1280);
    // The state reads as if F11 had been pressed, with the windowed place and size still in it.
    EXPECT_EQ(State(), (WindowState{.Place = std::pair{40, 30}, .Width = 400, .Height = 300, .FullScreen = true}));
    Await("key alt+F9", "FULLSCREEN", false);
    EXPECT_EQ(Screen::Width(), 400);
    EXPECT_FALSE(State().FullScreen);
}

TEST(WindowState, ReadsWhatItWritesAndRefusesWhatItDoesNot)
{
    // Covers an empty state, a place left of the display, and a size without a place but with both
    // flags.
    for (const WindowState& state :
         {WindowState{}, WindowState{.Place = std::pair{-20, 15}, .Width = 800, .Height = 600},
          WindowState{.Width = 1024, .Height = 768, .Maximised = true, .FullScreen = true}})
        EXPECT_EQ(WindowState::Parse(state.ToText()), state) << state.ToText();
    // Each text holds a single bad line, so one refusal is counted and the defaults are left.
    for (const char* text : {"place 1\n", "size 20x20\n", "size 800\n", "wide\n", "place a b\n"}) {
        std::vector<std::string> refused;
        EXPECT_EQ(WindowState::Parse(text, &refused), WindowState{}) << text;
        EXPECT_EQ(refused.size(), 1u) << text;
    }
}

TEST(WindowState, ARefusedLineDropsItsValueAloneAndKeepsTheRest)
{
    // Each text has one bad line among good ones. In the first, 20x20 is too small, so the size
    // stays at its default while the place and the maximised flag are kept. The text cut short
    // still reads as a size, 900 by 6, and is refused for being too small.
    const struct {
        const char* Text;
        WindowState Kept;
    } cases[] = {
        {"place 100 80\nsize 20x20\nmaximised\n", {.Place = std::pair{100, 80}, .Maximised = true}},
        {"size 900x600\nplace 100\n", {.Width = 900, .Height = 600}},
        // A file cut short in its last line.
        {"place 100 80\nsize 900x6", {.Place = std::pair{100, 80}}},
        {"place 100 80\nsize 900x600\ndocked left\n", {.Place = std::pair{100, 80}, .Width = 900, .Height = 600}},
    };
    for (const auto& [text, kept] : cases) {
        std::vector<std::string> refused;
        EXPECT_EQ(WindowState::Parse(text, &refused), kept) << text;
        EXPECT_EQ(refused.size(), 1u) << text;
    }
}

TEST(WindowState, TheScaleIsTheFirstThatIsToldAndFractionsStand)
{
    // What may tell the scale, in order of rank, and the scale that must come out.
    struct Case {
        std::optional<double> Chosen;
        const char* GdkScale;
        std::optional<double> XftDpi, DisplayDpi;
        double Scale;
    };
    // The user's choice wins, then GDK_SCALE, then the X resources' density, then the display's,
    // each density over 96: 144 gives 1.5 and 120 gives 1.25. A density of 72 gives 1 and not
    // 0.75. An Xft density of 96 counts as told, so the display's 192 is not asked. "junk" and
    // "40" are passed over for the next in line.
    for (const auto& [chosen, gdk, xft, dpi, scale] : {
             Case{{}, nullptr, {}, {}, 1},
             Case{{}, nullptr, {}, 144, 1.5},
             Case{{}, nullptr, {}, 72, 1},
             Case{{}, nullptr, 120, 192, 1.25},
             Case{{}, nullptr, 96, 192, 1},
             Case{{}, "2", 144, 96, 2},
             Case{{}, "junk", 144, 96, 1.5},
             Case{{}, "40", {}, 96, 1},
             Case{1.75, "2", 144, 192, 1.75},
         })
        EXPECT_EQ(DisplayScale(chosen, gdk, xft, dpi), scale) << (gdk ? gdk : "") << " " << xft.value_or(0);
}

// A virtual display, given as width, height and colour depth, and the window size that must result
// on it.
struct DisplayCase {
    const char* Screen;
    int DotsPerInch;
    int Width, Height;
    /// The X resources' density and GDK_SCALE, when told.
    const char* XftDpi = nullptr;
    const char* GdkScale = nullptr;
};

// Has no SetUp, because the display depends on the parameter and is made inside the test.
class SuitedWindowTest : public EngineTest, public testing::WithParamInterface<DisplayCase> {
protected:
    void TearDown() override
    {
        EngineTest::TearDown();
        Graphics::Close();
    }
};

TEST_P(SuitedWindowTest, OpensAtTheUsualSizeTimesTheDisplaysScaleWithinItsBounds)
{
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The virtual server tells its density through the core protocol only, not through its outputs.
    setenv("SDL_VIDEO_X11_XRANDR", "0", 1);
    const DisplayCase& screen = GetParam();
    // Made before the window and so destroyed after it.
    const VirtualDisplay display(screen.Screen, screen.DotsPerInch);
    // Put on the root window before the game's window opens, since the size is chosen on opening.
    if (screen.XftDpi)
        VirtualDisplay::Run(
            fmt::format("xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER 'Xft.dpi:\t{}\n'", screen.XftDpi));
    // Cleared when the case gives none, so that a value from the surroundings of the test run
    // cannot decide the size.
    screen.GdkScale ? setenv("GDK_SCALE", screen.GdkScale, 1) : unsetenv("GDK_SCALE");
    // Clears the variable however the test ends, so that it does not reach later tests.
    const ScopeExit unset([] { unsetenv("GDK_SCALE"); });
    // A size of 0 by 0 leaves the choice to the window.
    const Window window("Suited", 0, 0, Image(16, 16, {229, 81, 127, 255}));
    EXPECT_EQ(Screen::Width(), screen.Width);
    EXPECT_EQ(Screen::Height(), screen.Height);
    EXPECT_EQ(window.WindowedSize(), std::pair(screen.Width, screen.Height));
}

// The usual size is 1280 by 720. At 192 dots per inch it doubles to 2560 by 1440; on a display of
// 1600 by 1000 that does not fit and shrinks to 1600 by 900, in the same proportion. An Xft
// density of 120 gives 1.25 times, also 1600 by 900, and GDK_SCALE 2 goes before it.
INSTANTIATE_TEST_SUITE_P(Displays, SuitedWindowTest,
                         testing::Values(DisplayCase{"1920x1080x24", 96, 1280, 720},
                                         DisplayCase{"3840x2160x24", 192, 2560, 1440},
                                         DisplayCase{"1600x1000x24", 192, 1600, 900},
                                         DisplayCase{"3840x2160x24", 144, 1920, 1080},
                                         DisplayCase{"3840x2160x24", 96, 1600, 900, "120"},
                                         DisplayCase{"3840x2160x24", 192, 1280, 720, "96"},
                                         DisplayCase{"3840x2160x24", 96, 2560, 1440, "120", "2"}));

}

// The window manager tells of a minimise by its state, in which the window stays maximised or full screen: the game
// rests until the window is shown again, whatever else that state says.
TEST_F(ManagedWindowTest, AMaximisedOrFullScreenWindowThatIsMinimisedRestsUntilItIsShownAgain)
{
    // Each round ends by pressing its key again, so the next one starts from a plain window.
    for (const auto& [key, state] : {std::pair{"alt+F10", "MAXIMIZED_VERT"}, std::pair{"alt+F9", "FULLSCREEN"}}) {
        Await(fmt::format("key {}", key), state, true);
        Await("windowminimize " + Id, "HIDDEN", true);
        // Here the wait is meant to run out: for half a second of events the game must not wake,
        // though the manager still calls the window maximised or full screen.
        EXPECT_FALSE(HandleEventsUntil([] { return !Application::IsPaused(); }, std::chrono::milliseconds(500)))
            << state << ": the minimised window plays on";
        EXPECT_TRUE(Application::IsPaused()) << state;
        Await("windowactivate " + Id, "HIDDEN", false);
        // The manager's state can change before the event reaches the game, so this gets a wait of
        // its own.
        EXPECT_TRUE(HandleEventsUntil([] { return !Application::IsPaused(); }, std::chrono::seconds(60))) << state;
        Await(fmt::format("key {}", key), state, false);
    }
}
