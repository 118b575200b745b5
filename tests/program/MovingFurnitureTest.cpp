#include "runtime/io/File.h"
#include "support/Folders.h"
#include "support/VirtualDisplay.h"

#include <gmock/gmock.h>
#include <regex>
#include <sys/wait.h>

namespace {

struct Area {
    int X = 0, Y = 0, Width = 0, Height = 0;

    int CentreX() const { return X + Width / 2; }
    int CentreY() const { return Y + Height / 2; }
    bool Contains(int x, int y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
};

/// The real game in a real window, moved by the real mouse: a new player's boutique, whose rack is held until it
/// lifts and then dragged. Where the rack stands is read afterwards from a headless run on the same save, whose camera
/// starts where the window's did, so that a rack that ends away from the cursor, or a camera that panned while the rack
/// was carried, shows as a rack away from where the mouse let go. Decorate frames the floor above its panel, so the
/// rack is read there with decorate open too, once the camera has settled.
class MovingFurnitureTest : public testing::Test {
protected:
    static constexpr const char* Size = "800x600";

    int Headless(const std::string& script, const std::string& clock)
    {
        File::WriteAllText(Folder / "headless.play", script);
        const std::string line = fmt::format(
            "cd {} && timeout 900 {}/qoxa --headless --strict --data-dir data --seed 1 --size {} --clock {} "
            "--script headless.play >out 2>err",
            Folder.Path(), BuildFolder(), Size, clock);
        return WEXITSTATUS(std::system(line.c_str()));
    }

    /// Opens the window, waits until the main screen is shown, plays the xdotool lines on it (`$id` is the window) and
    /// closes it through the game's own save. The window is the one that this game shows, found by the process under
    /// `timeout`: the server may still list the first run's window, of the same title, while the second starts. Each
    /// step waits for the game to report what it did rather than for a span of real time, which a busy machine
    /// stretches: the decorate screen shown, the piece lifted, then put down; only a hang (five minutes without the
    /// line) ends the wait. Only the tremble and the strokes of the drag are timed here; how long a hold takes is the
    /// game's to judge.
    int InWindow(const std::string& mouse)
    {
        File::WriteAllText(
            Folder / "window",
            fmt::format(
                "timeout 900 {}/qoxa --verbose --data-dir data --seed 1 --size {} --clock 2030-05-17T09:05:00 "
                ">window.out 2>window.log & game=$!\n"
                "seen() {{ for i in $(seq 1500); do grep -q \"$1\" window.log && return; kill -0 $game || return 1; "
                "sleep 0.2; done; return 1; }}\n"
                "qoxa() {{ for i in $(seq 600); do pid=$(cat /proc/$game/task/$game/children 2>/dev/null); "
                "[ -n \"$pid\" ] && echo $pid && return; sleep 0.05; done; }}\n"
                "id=$({})\n"
                "seen 'The main screen is shown' || {{ kill -TERM $game; wait $game; exit 1; }}; sleep 1\n"
                "decorate() {{ xdotool mousemove --window $id $1 $2 click 1; seen 'The decorate screen is shown' && "
                "seen 'frames the floor above a panel'; }}\n"
                "hold() {{ xdotool mousemove --window $id $1 $2 mousedown 1; sleep 0.2\n"
                "  xdotool mousemove --window $id $(($1 + 6)) $(($2 + 2)); seen ' is lifted'; }}\n"
                "drag() {{ for i in $(seq 1 20); do xdotool mousemove --window $id $(($1 + i * ($3 - $1) / 20)) "
                "$(($2 + i * ($4 - $2) / 20)); sleep 0.05; done; xdotool mouseup 1; sleep 0.5; }}\n"
                "putdown() {{ xdotool mousemove --window $id $1 $2 click 1; seen ' is put down'; }}\n"
                "{} || failed=1\n"
                "kill -TERM $game; wait $game; status=$?\n"
                "[ -z \"$failed\" ] || {{ echo 'the game did not do as the mouse asked:'; tail -5 window.log; exit 1; "
                "}}\n"
                "exit $status",
                BuildFolder(), Size, VirtualDisplay::WindowOf("$(qoxa)", "Qoxa"), mouse));
        return WEXITSTATUS(std::system(fmt::format("cd {} && bash window >window.err 2>&1", Folder.Path()).c_str()));
    }

    /// The rectangle of the rack's touch area in the last headless run's first tree, or in its second.
    Area Rack(bool second = false) const
    {
        static const std::regex line(R"(Rack16/Touch (\d+),(\d+) (\d+)x(\d+))");
        const std::string tree = File::ReadAllText(Folder / "out");
        auto match = std::sregex_iterator(tree.begin(), tree.end(), line);
        if (second && match != std::sregex_iterator())
            ++match;
        if (match == std::sregex_iterator())
            return {};
        const std::smatch& found = *match;
        return {std::stoi(found[1]), std::stoi(found[2]), std::stoi(found[3]), std::stoi(found[4])};
    }

    /// After a first tree, a second one with decorate open and the camera settled over the floor left above its
    /// panel; decorate is then closed again.
    static constexpr const char* TreeInDecorate =
        "tap DecorateButton\nwait \"Racks\"\nrun 2\ntree\ntap DoneButton\ngone DecoratePanel\nrun 2\n";

    /// Out of decorate, and in it.
    std::pair<Area, Area> RackNow()
    {
        EXPECT_EQ(Headless(fmt::format("wait OrderButton 60\nrun 2\ntree\n{}", TreeInDecorate), "2030-05-17T09:10:00"),
                  0)
            << File::ReadAllText(Folder / "err");
        return {Rack(), Rack(true)};
    }

    TemporaryFolder Folder;
};

TEST_F(MovingFurnitureTest, AHeldPieceLiftsAndStaysUnderTheMouseInAndOutOfDecorate)
{
    const VirtualDisplay display("1024x768x24");
    ASSERT_EQ(Headless(fmt::format("include {}/tests/play/parts/first-session.play\nrun 2\ntree\n{}", SourceFolder(),
                                   TreeInDecorate),
                       "2030-05-17T09:00:00"),
              0)
        << File::ReadAllText(Folder / "err");
    const Area before = Rack(), framed = Rack(true);
    ASSERT_GT(before.Width, 0);
    ASSERT_GT(framed.Width, 0);
    // The panel covers the lower part of the screen; the floor with the rack shows higher above it.
    EXPECT_LT(framed.CentreY(), before.CentreY());

    // In Decorate, once the camera has settled, the hand trembles a little while it holds, as a hand does, short of
    // where a drag would begin; then it carries the rack down and to the right, and a click on the floor beside every
    // piece puts it down.
    const int x = framed.CentreX(), y = framed.CentreY(), toX = x + 160, toY = y + 40;
    ASSERT_EQ(InWindow(fmt::format("decorate 684 549 && hold {} {} && drag {} {} {} {} && putdown 720 300", x, y, x + 6,
                                   y + 2, toX, toY)),
              0)
        << File::ReadAllText(Folder / "window.err");
    const auto [moved, movedFramed] = RackNow();
    EXPECT_TRUE(movedFramed.Contains(toX, toY)) << movedFramed.X << "," << movedFramed.Y;
    EXPECT_NEAR(movedFramed.X - framed.X, toX - x, 40);

    // Out of Decorate the same hold lifts it, and it comes back toward where it stood. It is held at its far end,
    // clear of the plant that now stands in front of its middle; a dragged piece goes to the square under the
    // pointer, so it ends under the mouse.
    const int fromX = moved.X + moved.Width * 7 / 10, fromY = moved.Y + moved.Height / 2 + 5;
    const int backX = fromX - 160, backY = fromY - 40;
    ASSERT_EQ(InWindow(fmt::format("hold {} {} && drag {} {} {} {} && putdown 720 300", fromX, fromY, fromX + 6,
                                   fromY + 2, backX, backY)),
              0)
        << File::ReadAllText(Folder / "window.err");
    const Area back = RackNow().first;
    EXPECT_TRUE(back.Contains(backX, backY)) << back.X << "," << back.Y;
    EXPECT_LT(back.X, moved.X);
}

}
