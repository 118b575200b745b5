// The desktop window under a real X server, driven by real mouse and key events.

#include "engine/host/Window.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/scene/SceneObject.h"
#include "runtime/io/File.h"
#include "support/VirtualDisplay.h"
#include "support/engine/EngineTest.h"
#include "support/engine/Pixels.h"

#include <chrono>
#include <gmock/gmock.h>
#include <thread>

namespace {

class WindowTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        setenv("SDL_VIDEODRIVER", "x11", 1);
        Image icon(16, 16, {229, 81, 127, 255});
        _window.emplace("Window test", 400, 300, icon);
        Id = VirtualDisplay::FindWindow("Window test");
        const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera->BackgroundColor = Color::Parse("#2FB3A6");
    }

    void TearDown() override
    {
        EngineTest::TearDown();
        Graphics::Close();
        _window.reset();
    }

    /// Sends input with xdotool, then handles events and runs frames until `seen` holds. The minute stands only for a
    /// hang: a busy machine can keep the server's events from the window for seconds.
    [[nodiscard]] bool Send(const std::string& xdotool, const std::function<bool()>& seen)
    {
        VirtualDisplay::Run("xdotool " + xdotool);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            _window->HandleEvents(false);
            RunFrames();
            if (seen())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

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
    EXPECT_THAT(hints, testing::HasSubstr("minimum size: 400 by 300"));
    EXPECT_THAT(hints, testing::Not(testing::HasSubstr("maximum size")));

    ASSERT_TRUE(
        Send("windowsize " + Id + " 640 480", [] { return Screen::Width() == 640 && Screen::Height() == 480; }));
    const std::string shot = DataFolder() + "/shot.png";
    Graphics::SaveScreenshot(shot);
    const Image image = *Image::Decode(File::ReadAllBytes(shot));
    EXPECT_EQ(image.Width, 640);
    EXPECT_EQ(image.Height, 480);
    EXPECT_TRUE(Looks(image.At(639, 479), Color::Parse("#2FB3A6")));
}

TEST_F(WindowTest, TheMouseAndTheKeysArriveAsInput)
{
    bool pressed = false, released = false;
    ASSERT_TRUE(Send("mousemove --window " + Id + " 100 50 click 1", [&] {
        pressed |= Input::WasPressed(MouseButton::Left);
        released |= Input::WasReleased(MouseButton::Left);
        return released;
    }));
    EXPECT_TRUE(pressed);
    // Pixels from the bottom left, at the middle of the pixel.
    EXPECT_EQ(Input::MousePosition(), Vector2(100.5f, 249.5f));
    EXPECT_TRUE(Input::Touches().empty());

    EXPECT_TRUE(Send("mousedown 3", [] { return Input::IsHeld(MouseButton::Right); }));
    EXPECT_TRUE(Send("mousemove --window " + Id + " 160 50", [] { return Input::MousePosition().X == 160.5f; }));
    EXPECT_TRUE(Send("mouseup 3", [] { return !Input::IsHeld(MouseButton::Right); }));
    EXPECT_TRUE(Send("click 4", [] { return Input::Wheel() > 0; }));
    EXPECT_TRUE(Send("click 5", [] { return Input::Wheel() < 0; }));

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
    EXPECT_TRUE(Send("type 'ab'", [&] { return (typed += Input::TypedText()) == "ab"; })) << typed;
}

TEST_F(WindowTest, HidingPausesAndFocusAloneDoesNot)
{
    ASSERT_TRUE(Send("windowfocus --sync " + Id, [] { return Application::HasFocus(); }));
    const std::string root = VirtualDisplay::Run("xdotool search --maxdepth 0 --name ''");
    ASSERT_TRUE(Send("windowfocus " + root, [] { return !Application::HasFocus(); }));
    EXPECT_FALSE(Application::IsPaused());

    ASSERT_TRUE(Send("windowunmap --sync " + Id, [] { return Application::IsPaused(); }));
    const int frame = Time::FrameCount();
    RunFrames(3);
    EXPECT_EQ(Time::FrameCount(), frame);
    ASSERT_TRUE(Send("windowmap --sync " + Id, [] { return !Application::IsPaused(); }));
}

TEST_F(WindowTest, F11GoesFullScreenAndBackAndTheWindowedSizeIsKept)
{
    ASSERT_TRUE(Send("windowsize " + Id + " 640 480", [] { return Screen::Width() == 640; }));
    ASSERT_TRUE(Send("key --window " + Id + " F11", [] { return Screen::Width() == 1280 && Screen::Height() == 800; }));
    EXPECT_FALSE(Input::WasPressed(Key::F11));
    ASSERT_TRUE(Send("key --window " + Id + " F11", [] { return Screen::Width() == 640 && Screen::Height() == 480; }));
}

struct DisplayCase {
    const char* Screen;
    int DotsPerInch;
    int Width, Height;
};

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
    const VirtualDisplay display(screen.Screen, screen.DotsPerInch);
    const Window window("Suited", 0, 0, Image(16, 16, {229, 81, 127, 255}));
    EXPECT_EQ(Screen::Width(), screen.Width);
    EXPECT_EQ(Screen::Height(), screen.Height);
    EXPECT_EQ(window.WindowedSize(), std::pair(screen.Width, screen.Height));
}

INSTANTIATE_TEST_SUITE_P(Displays, SuitedWindowTest,
                         testing::Values(DisplayCase{"1920x1080x24", 96, 1280, 720},
                                         DisplayCase{"3840x2160x24", 192, 2560, 1440},
                                         DisplayCase{"1600x1000x24", 192, 1600, 900}));

}
