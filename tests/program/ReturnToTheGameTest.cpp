#include "runtime/io/File.h"
#include "support/Folders.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

namespace {

/// Three launches of the real game on one data folder: a new player stocks a rack and quits; three hours later the
/// game welcomes her back with what sold, which she collects; a minute after that it has nothing more to report.
class ReturnToTheGameTest : public testing::Test {
protected:
    int Launch(const std::string& clock, const std::string& script)
    {
        File::WriteAllText(Folder / "launch.play", script);
        const std::string line =
            fmt::format("cd {} && timeout 300 {}/qoxa --headless --strict --data-dir data --seed 1 --clock {} "
                        "--script launch.play >out 2>err",
                        Folder.Path(), BuildFolder(), clock);
        return WEXITSTATUS(std::system(line.c_str()));
    }

    std::string Complaints() const { return File::ReadAllText(Folder / "err"); }

    TemporaryFolder Folder;
};

TEST_F(ReturnToTheGameTest, TheSalesOfTheTimeAwayAreReportedOnceAtTheNextStart)
{
    const std::string firstSession = SourceFolder() + "/tests/play/parts/first-session.play";
    ASSERT_EQ(Launch("2030-05-17T09:00:00", fmt::format(R"(include {}
tap OrderButton
wait "Twirl Skirt"
tap "Twirl Skirt"
wait "An order costs"
tap OrderButton
run 1
back
wait "Ready!" 150
tap "Ready!"
run 1
tap 585,470
run 25
)",
                                                        firstSession)),
              0)
        << Complaints();

    EXPECT_EQ(Launch("2030-05-17T12:00:00", R"(wait "Welcome back!" 60
wait "320"
tap "Collect"
gone "Welcome back!"
wait OrderButton
)"),
              0)
        << Complaints();

    EXPECT_EQ(Launch("2030-05-17T12:01:00", R"(wait OrderButton 60
run 5
gone "Welcome back!" 1
)"),
              0)
        << Complaints();
}

}
