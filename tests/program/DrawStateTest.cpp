#include "runtime/io/File.h"
#include "runtime/text/Strings.h"
#include "support/Folders.h"

#include <gmock/gmock.h>
#include <set>
#include <sys/wait.h>

namespace {

/// The splash has the driver prepare the draw states of the shipped list while it fades, so that the main screen's
/// first frame does not wait for the driver's compiling. The list holds whatever is drawn up to that frame, on a
/// first launch and on a later one.
class DrawStateTest : public testing::Test {
protected:
    /// The states that the draws meet from the start to the main screen's first frame.
    std::set<std::string> MainScreenStates()
    {
        File::WriteAllText(Folder / "launch.play", "draws\nwait OrderButton 60\ndraws states.txt\n");
        const std::string line = fmt::format("cd {} && timeout 600 {}/qoxa --headless --strict --data-dir data "
                                             "--seed 1 --size 1280x720 --script launch.play >out 2>err",
                                             Folder.Path(), BuildFolder());
        EXPECT_EQ(WEXITSTATUS(std::system(line.c_str())), 0) << File::ReadAllText(Folder / "err");
        const std::vector<std::string> lines = File::ReadAllLines(Folder / "states.txt");
        return {lines.begin(), lines.end()};
    }

    TemporaryFolder Folder;
};

TEST_F(DrawStateTest, TheShippedListHoldsEveryStateOfTheWayToTheMainScreen)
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
}

}
