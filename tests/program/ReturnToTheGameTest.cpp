#include "foundation/sqlite/SQLiteConnection.h"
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
            fmt::format("cd {} && timeout 900 {}/qoxa --headless --strict --data-dir data --seed 1 --clock {} "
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

// The map comes at level 7: a player who has reached it sees its button, with no count while no boutique has orders
// ready, and enters and leaves the map by its button and by the back key.
TEST_F(ReturnToTheGameTest, AtLevelSevenTheMapIsEnteredAndLeftByTapsAndTheBackKey)
{
    const std::string firstSession = SourceFolder() + "/tests/play/parts/first-session.play";
    ASSERT_EQ(Launch("2030-05-17T09:00:00", fmt::format("include {}\nrun 2\n", firstSession)), 0) << Complaints();
    SQLite::SQLiteConnection(Folder / "data/.Qoxa/user.db").Execute("update user_data set user_level = 7");

    // Level 7 is also where the new player's deal opens with the session.
    EXPECT_EQ(Launch("2030-05-17T10:00:00", R"(wait MapButton 60
wait BuyButton 10
tap CloseButton
gone BuyButton
run 2
gone MapReadyLabel 1
tap MapButton
wait "Boutiques"
wait "You are here"
gone OrderButton
back
gone "Boutiques"
wait MapButton
tap MapButton
wait "Boutiques"
tap BackButton
gone "Boutiques"
wait OrderButton
)"),
              0)
        << Complaints();
}

}
