#include "engine/render/gl/Program.h"
#include "runtime/io/File.h"
#include "runtime/text/Strings.h"
#include "support/Folders.h"

#include <gmock/gmock.h>
#include <set>
#include <sys/wait.h>

namespace {

/// The splash has the driver prepare the draw states of the shipped list while it fades, so that the main screen's
/// first frame does not wait for the driver's compiling. The list holds whatever is drawn from the fades' end to the
/// first frame of the main screen seen whole, on a first launch and on a later one, and then the faded looks of the
/// figures drawn there, in which a shopper steps in at the door.
class DrawStateTest : public testing::Test {
protected:
    /// The states of the frames of the way: the start's look over the main screen as its buttons come, and the first
    /// frame once that look has gone. Headless, the game draws only the frames that are read, so the script draws
    /// those.
    std::set<std::string> MainScreenStates()
    {
        File::WriteAllText(Folder / "launch.play", "draws\nwait OrderButton 60\ndraws covered.txt\n"
                                                   "draws\ngone \"Loading\" 60\ndraws whole.txt\n");
        const std::string line = fmt::format("cd {} && timeout 600 {}/qoxa --headless --strict --data-dir data "
                                             "--seed 1 --size 1280x720 --script launch.play >out 2>err",
                                             Folder.Path(), BuildFolder());
        EXPECT_EQ(WEXITSTATUS(std::system(line.c_str())), 0) << File::ReadAllText(Folder / "err");
        std::set<std::string> states;
        for (const char* file : {"covered.txt", "whole.txt"})
            for (const std::string& state : File::ReadAllLines(Folder / file))
                states.insert(state);
        return states;
    }

    /// The same state with the figure faded, or none for a line that is no state.
    static std::optional<std::string> Faded(const std::string& state)
    {
        std::vector<std::string> fields = Strings::Split(state, '|');
        if (fields.size() != 7)
            return std::nullopt;
        fields[1] = std::to_string(std::stoul(fields[1]) | Program::Faded);
        return Strings::Join("|", fields);
    }

    TemporaryFolder Folder;
};

TEST_F(DrawStateTest, TheShippedListHoldsEveryStateOfTheWayToTheMainScreenAndNoOther)
{
    const std::vector<std::string> listed = File::ReadAllLines(SourceFolder() + "/content/shaders/draw-states.txt");
    const std::set<std::string> shipped(listed.begin(), listed.end());
    std::set<std::string> drawn = MainScreenStates();
    ASSERT_FALSE(drawn.empty());
    drawn.merge(MainScreenStates());

    std::string missing;
    for (const std::string& state : drawn)
        if (!shipped.contains(state))
            missing += state + "\n";
    EXPECT_EQ(missing, "") << "content/shaders/draw-states.txt lacks these lines";

    // A line that no draw of the way meets has the splash prepare a state for nothing, and so does a faded look of a
    // figure that the way draws otherwise.
    std::set<std::string> meant = drawn;
    for (const std::string& state : drawn)
        if (const auto faded = Faded(state))
            meant.insert(*faded);
    std::string stale;
    for (const std::string& line : listed)
        if (!meant.contains(line))
            stale += line + "\n";
    EXPECT_EQ(stale, "") << "content/shaders/draw-states.txt prepares these states, which the way does not meet";
}

}
