#include "engine/host/DataFolderLock.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/formats/Json.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/text/Strings.h"
#include "support/Folders.h"
#include "support/FullDisk.h"
#include "support/VirtualDisplay.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ProgramTest : public testing::Test {
protected:
    /// Runs a shell line in a fresh folder, in which `qoxa` is the real program showing its test scene.
    int Shell(const std::string& line)
    {
        File::WriteAllText(
            Folder / "qoxa",
            fmt::format("exec {}/qoxa --data-dir data --size 320x200 --scene Showroom \"$@\"", BuildFolder()));
        File::WriteAllText(Folder / "qoxa-backend", fmt::format("exec {}/qoxa-backend \"$@\"", BuildFolder()));
        File::WriteAllText(Folder / "line", line);
        const int status = std::system(
            fmt::format("cd {} && chmod +x qoxa qoxa-backend && PATH=.:$PATH bash line >out 2>err", Folder.Path())
                .c_str());
        return WEXITSTATUS(status);
    }

    std::vector<std::string> Complaints() const { return File::ReadAllLines(Folder / "err"); }

    TemporaryFolder Folder;
};

// The lock file deleted under a running game lets no second one in: the folder itself is locked as well.
TEST_F(ProgramTest, ADeletedLockFileLetsNoSecondGameIntoTheDataFolder)
{
    const DataFolderLock lock(Folder / "taken");
    File::Delete(Folder / "taken/.lock");
    EXPECT_EQ(Shell("timeout 60 qoxa --headless --data-dir taken"), 1);
    EXPECT_THAT(File::ReadAllText(Folder / "err"), testing::HasSubstr("Another copy"));
    EXPECT_THROW(DataFolderLock(Folder / "taken"), FileError);
}

TEST_F(ProgramTest, RefusesWithOneClearLine)
{
    const DataFolderLock lock(Folder / "taken");
    const std::tuple<const char*, int, const char*> cases[] = {
        {"qoxa --fly", 2, "--fly"},
        {"qoxa --size 12", 2, "--size"},
        {"qoxa --clock never", 2, "--clock"},
        {"qoxa --backend ftp://x", 2, "--backend"},
        {"qoxa --auto-play -5", 2, "--auto-play takes a number of game seconds, 0 or more, not -5"},
        {"qoxa --auto-play nan", 2, "--auto-play"},
        {"qoxa --seed many", 2, "--seed"},
        {"qoxa --seed 99999999999999999999", 2, "--seed takes a whole number"},
        {"qoxa --auto-play-settings 1,2", 2, "--auto-play-settings takes ACTION,COMMAND,MOVE,BUY,SWITCH"},
        {"qoxa --auto-play-settings 0.5,2,0,0,7", 2, "not \"0.5,2,0,0,7\""},
        {"qoxa --data-dir ''", 2, "--data-dir takes a folder, not an empty text"},
        {"qoxa --scene ''", 2, "--scene takes a scene's name"},
        {"qoxa --backend ''", 2, "--backend takes an address"},
        {"qoxa-backend --data-dir backend --content . --seed 99999999999999999999", 2, "--seed takes a whole number"},
        {"qoxa-backend --data-dir backend --content . --clock ''", 2, "--clock"},
        {"qoxa --size", 2, "--size"},
        {"qoxa-backend --bogus", 2, "--bogus"},
        {"qoxa-backend --content . --port 70000", 2, "--port"},
        {"qoxa-backend --content .", 2, "--data-dir is required"},
        {"qoxa-backend --data-dir backend", 2, "--content is required"},
        {"qoxa-backend --data-dir backend --content nowhere", 2, "nowhere"},
        {"qoxa-backend --data-dir backend --content . --clock never", 2, "--clock"},
        {"qoxa --headless --data-dir /proc/none", 1, "Cannot write"},
        {"qoxa --headless --cache-dir /proc/none --auto-play 1", 1, "Cannot write to the cache folder /proc/none ("},
        {"qoxa --headless --data-dir taken", 1, "Another copy"},
        {"qoxa --headless --script none.play", 1, "none.play"},
        {"qoxa --headless --scene Nowhere", 1, "Nowhere"},
        {"SDL_VIDEODRIVER=dummy qoxa", 1, "OpenGL"},
        {"SDL_VIDEO_EGL_DRIVER=/none/libEGL.so qoxa --headless", 1, "OpenGL ES 3 is not available"},
        {"printf 'run 0.1\\ndance' | qoxa --headless --script -", 1, "stdin:2: dance: unknown command"},
    };
    for (const auto& [line, status, words] : cases) {
        EXPECT_EQ(Shell(line), status) << line;
        EXPECT_THAT(Complaints(), testing::ElementsAre(testing::HasSubstr(words))) << line;
    }
    EXPECT_TRUE(File::Exists(Folder / "data/failure.png"));

    // The game's files and the player's never share a folder, either way round.
    const std::string content = BuildFolder() + "/content";
    const std::pair<std::string, std::string> shared[] = {
        {"qoxa --headless --data-dir " + content + "/saves", "The data folder " + content + "/saves is inside"},
        {"qoxa --headless --data-dir " + BuildFolder(), "The data folder " + BuildFolder() + " holds"},
        {"qoxa --headless --data-dir mine --cache-dir " + content + "/../content/cache", "The cache folder"},
        {"ln -s " + content + " linked; qoxa --headless --data-dir linked/saves", "is inside the game's content"},
        {"qoxa-backend --data-dir served/db --content served", "share a folder"},
    };
    Directory::Create(Folder / "served");
    for (const auto& [line, words] : shared) {
        EXPECT_EQ(Shell(line), 2) << line;
        EXPECT_THAT(Complaints(), testing::ElementsAre(testing::HasSubstr(words))) << line;
    }
    EXPECT_FALSE(Directory::Exists(content + "/saves"));
    EXPECT_FALSE(Directory::Exists(content + "/cache"));
}

TEST_F(ProgramTest, AFolderThatCannotBeWrittenOrWhoseDiskIsFullIsNamedWithWhatToDo)
{
    const std::string game = BuildFolder() + "/qoxa --headless --auto-play 1";
    // The save must be written, and the content unpacked into the cache: without either the start ends with a failing
    // status, having played nothing. The game goes on without its logs or the window's state.
    const std::tuple<std::string, int, const char*> runs[] = {
        {game + " --data-dir $disk/data", 1, "the data folder $disk/data"},
        {game + " --data-dir mine --cache-dir $disk/cache", 1, "the cache folder $disk/cache"},
        {"XDG_STATE_HOME=$disk/state " + game, 0, "the logs' folder $disk/state/qoxa"},
        {"XDG_CONFIG_HOME=$disk/config " + game, 0, "the window's folder $disk/config/qoxa"},
        {"qoxa-backend --data-dir $disk/backend --content " + BuildFolder() + "/content", 1,
         "the data folder $disk/backend"},
    };
    // In a namespace of their own, a read-only disk and a full one.
    std::string line = "mkdir ro full && unshare -rm sh -c 'mount -t tmpfs -o ro,size=1m ro ro && "
                       "mount -t tmpfs -o size=200k full full && "
                       "{ dd if=/dev/zero of=full/fill bs=1k count=400 2>/dev/null; true; }\n"
                       "export XDG_DATA_HOME=$PWD/xdg XDG_CACHE_HOME=$PWD/xdg XDG_CONFIG_HOME=$PWD/xdg "
                       "XDG_STATE_HOME=$PWD/xdg\nfor kind in ro full; do disk=$PWD/$kind\n";
    for (std::size_t run = 0; run < std::size(runs); ++run)
        line += fmt::format("({} >/dev/null 2>said.$kind.{}; echo $? >status.$kind.{})\n", std::get<0>(runs[run]), run,
                            run);
    ASSERT_EQ(Shell(line + "done'"), 0) << File::ReadAllText(Folder / "err");
    for (const std::string kind : {"ro", "full"})
        for (std::size_t run = 0; run < std::size(runs); ++run) {
            const auto& [command, status, folder] = runs[run];
            const std::string said = File::ReadAllText(Folder / fmt::format("said.{}.{}", kind, run));
            EXPECT_EQ(Strings::Trim(File::ReadAllText(Folder / fmt::format("status.{}.{}", kind, run))),
                      std::to_string(status))
                << command << " on " << kind << ": " << said;
            EXPECT_THAT(said, testing::HasSubstr(Strings::Replace(folder, "$disk", Folder / kind))) << command;
            EXPECT_THAT(said, testing::HasSubstr(kind == "ro" ? "(Read-only file system): make it writable, or "
                                                                "choose another"
                                                              : "is full: free some room on it, or choose another"))
                << command;
        }
}

// A game started from the desktop's menu has no standard error that anyone reads: a data folder on a full disk, or on
// a read-only one, is told in a window of its own too, which the player closes.
TEST_F(ProgramTest, ADataFolderThatCannotBeWrittenIsToldInAWindowToo)
{
    if (std::system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "this machine lets no test mount a disk of its own";
    const VirtualDisplay display;
    // The box's title is kept as UTF-8 alone, which xdotool's search does not read; Return closes it.
    File::WriteAllText(Folder / "told.sh",
                       "for try in $(seq 600); do id=$(xwininfo -root -tree | awk '/\"Qoxa cannot start\"/ "
                       "{print $1; exit}'); [ -n \"$id\" ] && break; sleep 0.2; done\n"
                       "[ -n \"$id\" ] && echo told >>told.$kind && xdotool key --window $id Return\n"
                       "for try in $(seq 300); do kill -0 $game 2>/dev/null || break; sleep 0.1; done\n"
                       "kill -KILL $game 2>/dev/null\n");
    EXPECT_EQ(Shell("mkdir ro full && unshare -rm sh -c 'mount -t tmpfs -o ro,size=1m ro ro && "
                    "mount -t tmpfs -o size=200k full full && "
                    "{ dd if=/dev/zero of=full/fill bs=1k count=400 2>/dev/null; true; }\n"
                    "for kind in ro full; do\n" +
                    BuildFolder() +
                    "/qoxa --data-dir $PWD/$kind/data --size 320x200 2>said.$kind & game=$!\n. ./told.sh\n"
                    "wait $game; echo $? >status.$kind\ndone'"),
              0)
        << File::ReadAllText(Folder / "err");
    for (const std::string kind : {"ro", "full"}) {
        EXPECT_EQ(Strings::Trim(File::ReadAllText(Folder / ("told." + kind))), "told") << kind;
        EXPECT_EQ(Strings::Trim(File::ReadAllText(Folder / ("status." + kind))), "1") << kind;
        EXPECT_THAT(File::ReadAllText(Folder / ("said." + kind)),
                    testing::HasSubstr(kind == "ro" ? "Read-only file system" : "is full"))
            << kind;
    }
}

// A data folder that the player may not enter, of mode 000, is told as such, and not taken for one that holds the
// game's content, which a folder below it that cannot be followed once made it look.
TEST_F(ProgramTest, ADataFolderThatMayNotBeEnteredIsToldPermissionDenied)
{
    Directory::Create(Folder / "closed");
    ASSERT_EQ(::chmod((Folder / "closed").c_str(), 0), 0);
    ASSERT_EQ(::chmod(Folder.Path().c_str(), 0755), 0);
    // The super-user enters any folder: the game is then started as nobody, where nobody may run this build.
    const std::string as = ::geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
    if (!as.empty() && Shell(as + "env HOME=$PWD " + BuildFolder() + "/qoxa --version") != 0)
        GTEST_SKIP() << "nobody may not run the build in " << BuildFolder();
    EXPECT_EQ(Shell(as + "env HOME=$PWD qoxa --headless --data-dir " + (Folder / "closed")), 1);
    EXPECT_THAT(Complaints(), testing::ElementsAre(testing::HasSubstr(fmt::format(
                                  "Cannot write to the data folder {} (Permission denied)", Folder / "closed"))));
    ASSERT_EQ(::chmod((Folder / "closed").c_str(), 0700), 0);
}

TEST_F(ProgramTest, BothProgramsNameTheirVersionAndShowItInTheirHelp)
{
    ASSERT_EQ(Shell("qoxa --version >game && qoxa-backend --version >backend"), 0);
    const std::string game = Strings::Trim(File::ReadAllText(Folder / "game"));
    ASSERT_THAT(game, testing::MatchesRegex("qoxa [0-9]+\\.[0-9]+.*"));
    const std::string version = game.substr(5);
    EXPECT_EQ(Strings::Trim(File::ReadAllText(Folder / "backend")), "qoxa-backend " + version);
    for (const char* program : {"qoxa", "qoxa-backend"}) {
        EXPECT_EQ(Shell(fmt::format("{} --help | head -1", program)), 0) << program;
        EXPECT_THAT(File::ReadAllText(Folder / "out"), testing::HasSubstr(version)) << program;
    }
}

TEST_F(ProgramTest, PlaysAScriptOnTheVirtualClock)
{
    ASSERT_EQ(Shell("mkdir parts; echo 'run 2' >parts/b.play; echo 'include b.play' >parts/a.play\n"
                    "printf 'include parts/a.play\\naway 86400\\nshot shots/a.png\\nstats' | qoxa --headless --strict "
                    "--script -"),
              0);
    const Json stats = Json::Parse(File::ReadAllText(Folder / "out"));
    EXPECT_EQ(stats.At("frames").AsInt(), 62);
    EXPECT_GT(stats.At("triangles").AsInt(), 0);
    EXPECT_TRUE(File::Exists(Folder / "shots/a.png"));
}

TEST_F(ProgramTest, QuitsCleanlyOnASignal)
{
    EXPECT_EQ(Shell("qoxa --headless --strict & until [ -e data/.lock ]; do sleep 0.1; done; sleep 0.5; kill -TERM $!; "
                    "wait $!"),
              0);
    EXPECT_THAT(Complaints(), testing::IsEmpty());
}

TEST_F(ProgramTest, OpensAWindowThatRestsWhileHidden)
{
    const VirtualDisplay display;
    const std::string shown = "id=$(" + VirtualDisplay::WindowOf("$game", "Qoxa") + ")\n";
    ASSERT_EQ(
        Shell("qoxa --strict & game=$!\n" + shown +
              "xdotool getwindowname $id; xprop -id $id _NET_WM_ICON | head -1\n"
              "xdotool windowsize --sync $id 480 300 getwindowgeometry $id\n"
              "xdotool windowunmap --sync $id; sleep 0.5\n"
              "cpu() { awk '{ print $14 + $15 }' /proc/$game/stat; }\n"
              "rest=$(($(getconf CLK_TCK) / 10)); least=100000\n"
              "for i in $(seq 60); do before=$(cpu); sleep 2; used=$(($(cpu) - before)); "
              "[ $used -lt $least ] && least=$used; [ $least -le $rest ] && break; done; echo hidden $least ticks\n"
              "xdotool windowmap --sync $id; sleep 0.5; kill -TERM $game; wait $game"),
        0);
    const std::string out = File::ReadAllText(Folder / "out");
    EXPECT_THAT(out, testing::StartsWith("Qoxa\n"));
    EXPECT_THAT(out, testing::HasSubstr("Icon ("));
    EXPECT_THAT(out, testing::HasSubstr("Geometry: 480x300"));
    // A hidden window waits for events: in two seconds it takes at most a tenth of a second of the processor. The
    // start may still be loading in the background when the window goes, for long on a busy machine, so the figure is
    // the least of up to sixty spells, which end at the first that rests.
    int ticks = 100;
    sscanf(out.substr(out.find("hidden ")).c_str(), "hidden %d", &ticks);
    EXPECT_LE(ticks * 100 / sysconf(_SC_CLK_TCK), 10) << out;
    EXPECT_THAT(Complaints(), testing::IsEmpty());
}

TEST_F(ProgramTest, TheWindowOpensWhereAndAsItLastWas)
{
    const VirtualDisplay display;
    // Each start waits for its own game's window, never the last one's, which the server may still be taking down;
    // a TERM sent on the strength of that window could reach the new game before it is ready for one. No pause is
    // needed before the first game is told to quit: the server told it the new size before it told xdotool, and the
    // game takes in every waiting event on its way out.
    const std::string start = fmt::format("{}/qoxa --strict --data-dir data --scene Showroom & game=$!\nid=$({})\n",
                                          BuildFolder(), VirtualDisplay::WindowOf("$game", "Qoxa"));
    // An older game kept the size alone, in the data folder: it moves over once.
    Directory::Create(Folder / "data");
    File::WriteAllText(Folder / "data/window-size", "640x360\n");
    ASSERT_EQ(Shell(start +
                    "xdotool getwindowgeometry $id; xdotool windowmove --sync $id 30 40 windowsize --sync $id 700 "
                    "400; kill -TERM $game; wait $game\n" +
                    start + "xdotool getwindowgeometry $id; kill -TERM $game; wait $game"),
              0);
    const std::string out = File::ReadAllText(Folder / "out");
    EXPECT_THAT(out, testing::HasSubstr("Geometry: 640x360"));
    EXPECT_THAT(out.substr(out.rfind("Position")), testing::StartsWith("Position: 30,40"));
    EXPECT_THAT(out, testing::HasSubstr("Geometry: 700x400"));
    EXPECT_FALSE(File::Exists(Folder / "data/window-size"));
    EXPECT_EQ(File::ReadAllText(Folder / "data/window-state"), "place 30 40\nsize 700x400\n");
    EXPECT_THAT(Complaints(), testing::IsEmpty());
}

// A display that tells no density, as SDL's offscreen one, leaves the first size at the usual one, and the log says so
// once; where a scale is given, no density is asked for.
TEST_F(ProgramTest, ADisplayWithoutADensityOpensTheWindowAtTheUsualSizeAndSaysSoOnce)
{
    const std::string game =
        fmt::format("SDL_VIDEODRIVER=offscreen {}/qoxa --verbose --scene Showroom --auto-play 1", BuildFolder());
    ASSERT_EQ(Shell(game + " --data-dir first 2>first.err && " + game + " --data-dir scaled --scale 1.5 2>scaled.err"),
              0);
    const auto told = [&](const std::string& file) {
        return std::ranges::count_if(File::ReadAllLines(Folder / file), [](const std::string& line) {
            return Strings::Contains(line, "The display tells no density");
        });
    };
    EXPECT_EQ(told("first.err"), 1);
    EXPECT_EQ(told("scaled.err"), 0);
}

TEST_F(ProgramTest, UnderAWindowManagerTheWindowComesBackMaximisedOrFullScreenAndWhereItWas)
{
    const VirtualDisplay display;
    const WindowManager manager;
    const auto waitFor = [](const std::string& state, bool in = true) {
        return WindowManager::WaitFor("$id", state, in) + "\n";
    };
    const std::string start = fmt::format("{}/qoxa --strict --data-dir data --scene Showroom & game=$!\nid=$({})\n",
                                          BuildFolder(), VirtualDisplay::WindowOf("$game", "Qoxa"));
    const std::string stop = "kill -TERM $game; wait $game; cat data/window-state\n";
    // The windowed window's place and size, once the window manager has given it its size.
    const std::string windowed = "for try in $(seq 600); do xdotool getwindowgeometry $id | grep -q 'x360$' && break; "
                                 "sleep 0.1; done; xdotool getwindowgeometry $id | tail -2\n";
    Directory::Create(Folder / "data");
    File::WriteAllText(Folder / "data/window-state", "place 30 40\nsize 640x360\n");
    // The window manager maximises the window and gives it its size back by its own key; F11 is the game's.
    ASSERT_EQ(Shell(start + windowed + "xdotool windowactivate --sync $id key alt+F10\n" + waitFor("MAXIMIZED_VERT") +
                    stop + start + waitFor("MAXIMIZED_VERT") + "xdotool windowactivate --sync $id key alt+F10\n" +
                    waitFor("MAXIMIZED_VERT", false) + windowed + "xdotool key --window $id F11\n" +
                    waitFor("FULLSCREEN") + stop + start + waitFor("FULLSCREEN") + "xdotool key --window $id F11\n" +
                    waitFor("FULLSCREEN", false) + windowed + stop +
                    // Full screen over a maximised window comes back over it, and leaves it maximised.
                    start + windowed + "xdotool windowactivate --sync $id key alt+F10\n" + waitFor("MAXIMIZED_VERT") +
                    "xdotool key --window $id F11\n" + waitFor("FULLSCREEN") + stop + start + waitFor("FULLSCREEN") +
                    "xdotool key --window $id F11\n" + waitFor("FULLSCREEN", false) + waitFor("MAXIMIZED_VERT") + stop),
              0)
        << File::ReadAllText(Folder / "err");
    const std::vector<std::string> out = File::ReadAllLines(Folder / "out");
    ASSERT_EQ(out.size(), 23U) << File::ReadAllText(Folder / "out");
    // Each start comes back maximised or full screen as the last one ended, and the frame stands where it did.
    EXPECT_THAT(out[0], testing::StartsWith("  Position: "));
    for (const std::size_t position : {5, 10})
        EXPECT_EQ(out[position], out[0]) << position;
    for (const std::size_t size : {1, 6, 11})
        EXPECT_EQ(out[size], "  Geometry: 640x360") << size;
    const std::vector<std::string> saved[] = {{out.begin() + 2, out.begin() + 5},
                                              {out.begin() + 7, out.begin() + 10},
                                              {out.begin() + 12, out.begin() + 14},
                                              {out.begin() + 16, out.begin() + 20},
                                              {out.begin() + 20, out.end()}};
    EXPECT_THAT(saved[0], testing::ElementsAre("place 30 40", "size 640x360", "maximised"));
    EXPECT_THAT(saved[1], testing::ElementsAre("place 30 40", "size 640x360", "full-screen"));
    EXPECT_THAT(saved[2], testing::ElementsAre("place 30 40", "size 640x360"));
    EXPECT_EQ(out[14], out[0]);
    EXPECT_EQ(out[15], "  Geometry: 640x360");
    EXPECT_THAT(saved[3], testing::ElementsAre("place 30 40", "size 640x360", "maximised", "full-screen"));
    EXPECT_THAT(saved[4], testing::ElementsAre("place 30 40", "size 640x360", "maximised"));
    EXPECT_THAT(Complaints(), testing::IsEmpty());
}

TEST_F(ProgramTest, WithoutASoundDeviceTheGamePlaysSilently)
{
    const VirtualDisplay display;
    File::WriteAllText(Folder / "boot.play", "wait OrderButton 60\nrun 2\n");
    // Whether or not this machine has a sound card, the sound library finds none with an empty configuration.
    for (const char* driver : {"SDL_AUDIODRIVER=none", "SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=/dev/null"}) {
        EXPECT_EQ(Shell(fmt::format("{} timeout 900 {}/qoxa --strict --data-dir data --size 640x360 --script boot.play",
                                    driver, BuildFolder())),
                  0);
        EXPECT_THAT(Complaints(), testing::ElementsAre(testing::HasSubstr("The game is silent"))) << driver;
    }
}

TEST_F(ProgramTest, TheGameWritesOnlyUnderItsDataFolder)
{
    // The graphics driver keeps its shader cache in the user's cache folder: that one is the driver's, not the game's.
    for (const char* folder : {"home", "tmp", "config", "driver"})
        Directory::Create(Folder / folder);
    File::WriteAllText(Folder / "boot.play", "wait OrderButton 60\nrun 2\n");
    const int status = std::system(
        fmt::format("cd {} && HOME=$PWD/home TMPDIR=$PWD/tmp XDG_CONFIG_HOME=$PWD/config XDG_DATA_HOME=$PWD/home "
                    "XDG_CACHE_HOME=$PWD/driver {}/qoxa --headless --strict --data-dir data --size 320x200 "
                    "--clock 2030-05-17T09:00:00 --script boot.play >out 2>err",
                    Folder.Path(), BuildFolder())
            .c_str());
    ASSERT_EQ(WEXITSTATUS(status), 0) << File::ReadAllText(Folder / "err");
    EXPECT_THAT(Directory::Files(Folder.Path()),
                testing::ElementsAre(Folder / "boot.play", Folder / "err", Folder / "out"));
    EXPECT_THAT(
        Directory::Directories(Folder.Path()),
        testing::ElementsAre(Folder / "config", Folder / "data", Folder / "driver", Folder / "home", Folder / "tmp"));
    for (const char* folder : {"home", "tmp", "config"})
        EXPECT_THAT(Directory::Files(Folder / folder, "*", Directory::Search::Recursive), testing::IsEmpty()) << folder;
    EXPECT_TRUE(File::Exists(Folder / "data/.Qoxa/playerPrefs.db"));
}

// Without --data-dir the save goes to $XDG_DATA_HOME/qoxa, and what the game can make again to $XDG_CACHE_HOME/qoxa. A
// cleared cache is made again; an older game's layout, which kept the cache beside the save, is moved into it.
TEST_F(ProgramTest, TheCacheLivesApartFromTheSaveAndMayBeCleared)
{
    File::WriteAllText(Folder / "boot.play", "wait OrderButton 60\n");
    const std::string game =
        fmt::format("HOME=$PWD/home XDG_DATA_HOME=$PWD/share XDG_CACHE_HOME=$PWD/cache timeout 900 "
                    "{}/qoxa --headless --strict --script boot.play",
                    BuildFolder());
    const std::string save = "share/qoxa/.Qoxa", content = "cache/qoxa/StreamingAssets";
    const std::string player = fmt::format("sqlite3 {}/user.db 'select user_id from user_data' >>players", save);
    EXPECT_EQ(Shell(fmt::format("{0} && {3} && test -f {2}/app.db && test -d cache/qoxa/Temp && ! test -e "
                                "{1}/StreamingAssets && {0} --help | grep -qF \"$PWD/cache/qoxa\"",
                                game, save, content, player)),
              0);
    EXPECT_EQ(Shell(fmt::format("rm -r cache && {0} && test -f {1}/Shop01.ggl.assetbundle", game, content)), 0);
    EXPECT_EQ(Shell(fmt::format("mv {1} {2}/ && rm -r cache && {0} && test -f {1}/Shop01.ggl.assetbundle && ! test -e "
                                "{2}/StreamingAssets && {3}",
                                game, content, save, player)),
              0);
    EXPECT_THAT(Complaints(), testing::IsEmpty()) << "the moved cache is not unpacked again";
    const auto players = File::ReadAllLines(Folder / "players");
    ASSERT_EQ(players.size(), 2U);
    EXPECT_EQ(players[0], players[1]);
}

// The logs go to $XDG_STATE_HOME/qoxa, apart from the save; an older game's, which it kept beside the save, move there
// once with what they held. The clock's log is part of the save, which a backup carries, and stays with it.
TEST_F(ProgramTest, TheLogsLiveApartFromTheSaveAndAnOlderLayoutsLogsMoveThere)
{
    File::WriteAllText(Folder / "boot.play", "wait OrderButton 60\n");
    Directory::Create(Folder / "share/qoxa/.Qoxa");
    File::WriteAllText(Folder / "share/qoxa/.Qoxa/CoinTransactionLog.dk", "2030-05-16 09:00:00,older coins\n");
    File::WriteAllText(Folder / "share/qoxa/.Qoxa/Loading.dbg", "older loading\n");
    const std::string game = fmt::format("HOME=$PWD/home XDG_DATA_HOME=$PWD/share XDG_CACHE_HOME=$PWD/cache "
                                         "XDG_STATE_HOME=$PWD/state XDG_CONFIG_HOME=$PWD/config timeout 900 "
                                         "{}/qoxa --headless --strict --script boot.play",
                                         BuildFolder());
    ASSERT_EQ(Shell(game + " && " + game), 0) << fmt::format("{}", fmt::join(Complaints(), "\n"));
    const std::string logs = Folder / "state/qoxa/Qoxa";
    EXPECT_THAT(File::ReadAllText(logs + "/CoinTransactionLog.dk"), testing::HasSubstr("older coins"));
    EXPECT_THAT(File::ReadAllText(logs + "/Loading.dbg"), testing::StartsWith("older loading\n"));
    EXPECT_THAT(File::ReadAllText(logs + "/DebugLog.dk"), testing::HasSubstr("Start Game"));
    for (const char* name : {"CoinTransactionLog.dk", "Loading.dbg", "DebugLog.dk", "GemTransactionLog.dk"})
        EXPECT_FALSE(File::Exists(Folder / (std::string("share/qoxa/.Qoxa/") + name))) << name;
    EXPECT_TRUE(File::Exists(Folder / "share/qoxa/.Qoxa/TimeLog.dk"));
    const std::string help = game.substr(0, game.find("timeout")) + BuildFolder() + "/qoxa --help";
    EXPECT_EQ(Shell(help + " | grep -qF \"the logs: $PWD/state/qoxa\""), 0);
}

}

namespace {

// A signal at any moment of the start ends the game through its own quit: while its libraries' constructors run, before
// any of its own code, and from the program's first tenth of a second through the first launch's making of the save,
// on an empty folder and on a used one. Each time the next start comes up whole, nothing of the cut start is left
// beside the save, and a used save keeps what it held.
TEST_F(ProgramTest, TheGameQuitsOnASignalAtAnyMomentOfItsStart)
{
    File::WriteAllText(Folder / "boot.play", "wait OrderButton 60\n");
    // The moment counts from when the program has replaced the shell that starts it. The loader, which comes first and
    // runs none of the game's code, can take longer than that on a busy machine: a moment that falls in it waits for
    // the game to hold its signals back or take them. `timeout` stands only for a hang.
    const auto cut = [&](const std::string& data, const std::string& moment) {
        // The shim that stands for a kill inside a write sends the signal as it is loaded, among the libraries.
        if (moment == "load")
            return Shell(fmt::format("ASAN_OPTIONS=${{ASAN_OPTIONS:+$ASAN_OPTIONS:}}verify_asan_link_order=0 "
                                     "timeout 120 bash -c 'LD_PRELOAD=$0 QOXA_LOAD_SIGNAL=15 exec \"$@\"' "
                                     "{0}/lib/libqoxa-writekill.so {0}/qoxa --headless --data-dir {1}",
                                     BuildFolder(), data));
        return Shell(fmt::format("timeout 120 {0}/qoxa --headless --data-dir {1} & t=$!; exe=$(realpath {0}/qoxa)\n"
                                 "until game=$(pgrep -P $t) && [ \"$(readlink /proc/$game/exe)\" = \"$exe\" ]; do\n"
                                 "    kill -0 $t 2>/dev/null || exit 9\n"
                                 "done\n"
                                 "sleep {2}\n"
                                 "mask() {{ awk -v name=$1: '$1 == name {{ print $2 }}' /proc/$game/status; }}\n"
                                 "until (( (0x$(mask SigBlk) | 0x$(mask SigCgt)) & 1 << 14 )); do\n"
                                 "    kill -0 $game 2>/dev/null || exit 9\n"
                                 "done\n"
                                 "kill -TERM $game; wait $t",
                                 BuildFolder(), data, moment));
    };
    const auto boot = [&](const std::string& data) {
        return Shell(fmt::format("timeout 600 {}/qoxa --headless --strict --data-dir {} --script boot.play",
                                 BuildFolder(), data));
    };
    const auto leftBehind = [&](const std::string& data) {
        std::vector<std::string> names;
        std::error_code missing;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder / data, missing)) {
            const std::string name = entry.path().filename().string();
            for (const char* end : {".tmp", "-journal", "-wal", "-shm", ".damaged"})
                if (name.ends_with(end) || name == "restore.journal" || name.find("_crash") != std::string::npos)
                    names.push_back(entry.path().string());
        }
        return names;
    };
    const auto held = [&](const std::string& data) {
        SQLite::SQLiteConnection save(Folder / (data + "/.Qoxa/user.db"));
        EXPECT_EQ(save.ExecuteScalar<std::string>("PRAGMA integrity_check"), "ok") << data;
        return save.ExecuteScalar<std::string>(
            "SELECT user_level || ' ' || user_gem || ' ' || user_coin FROM user_data");
    };
    for (const char* moment : {"load", "0.1", "0.15", "0.2", "0.3", "0.5", "0.7", "1", "1.5", "2.5", "4"}) {
        SCOPED_TRACE(std::string_view(moment) == "load" ? "as its libraries load"
                                                        : fmt::format("{} s after the program's start", moment));
        const std::string data = fmt::format("data-{}", moment);
        EXPECT_EQ(cut(data, moment), 0) << "first launch: " << Strings::Join("\n", Complaints());
        EXPECT_THAT(leftBehind(data), testing::IsEmpty());
        ASSERT_EQ(boot(data), 0) << Strings::Join("\n", Complaints());
        EXPECT_THAT(Complaints(), testing::IsEmpty());
        const std::string before = held(data);

        EXPECT_EQ(cut(data, moment), 0) << "used folder: " << Strings::Join("\n", Complaints());
        EXPECT_THAT(leftBehind(data), testing::IsEmpty());
        EXPECT_EQ(held(data), before);
        ASSERT_EQ(boot(data), 0) << Strings::Join("\n", Complaints());
        EXPECT_THAT(Complaints(), testing::IsEmpty());
    }
}

}

namespace {

TEST_F(ProgramTest, TheGameReachesItsMainScreenOfflineAndOnlineOnAnEmptyAndAUsedFolder)
{
    File::WriteAllText(Folder / "boot.play", "wait OrderButton 60\n");
    const std::string game = fmt::format("timeout 900 {}/qoxa --headless --strict --script boot.play", BuildFolder());
    EXPECT_EQ(Shell(fmt::format("{0} --data-dir offline && {0} --data-dir offline", game)), 0);
    EXPECT_THAT(Complaints(), testing::IsEmpty());

    const std::string backend =
        fmt::format("{0}/qoxa-backend --port 0 --data-dir backend --content {0}/content >address & "
                    "until [ -s address ]; do sleep 0.05; done; url=$(head -1 address)",
                    BuildFolder());
    EXPECT_EQ(Shell(fmt::format("{1}; {0} --data-dir online --backend $url && {0} --data-dir online --backend $url; "
                                "status=$?; kill %1; exit $status",
                                game, backend)),
              0);
    EXPECT_THAT(Complaints(), testing::IsEmpty());
}

}

namespace {

TEST_F(ProgramTest, ABackEndThatNeverAnswersDoesNotHoldUpTheStart)
{
    // The kernel takes the connections, and nobody reads them.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 64), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    File::WriteAllText(Folder / "boot.play", "wait OrderButton 60\n");
    EXPECT_EQ(Shell(fmt::format("timeout 900 {}/qoxa --headless --data-dir data --script boot.play --backend "
                                "http://127.0.0.1:{}",
                                BuildFolder(), ntohs(address.sin_port))),
              0);
    close(listener);
}

}

namespace {

TEST_F(ProgramTest, ADamagedSaveIsRepairedAtTheNextStart)
{
    File::WriteAllText(Folder / "boot.play", "wait OrderButton 60\n");
    File::WriteAllText(Folder / "damaged.play", "wait \"Save Damaged\" 60\nrun 1\nshot damaged.png\ntap \"Okay\"\n"
                                                "wait OrderButton 60\n");
    const std::string game =
        fmt::format("timeout 900 {}/qoxa --headless --data-dir data --script boot.play", BuildFolder());
    EXPECT_EQ(Shell(fmt::format("{0} && head -c 3000 /dev/urandom >data/.Qoxa/user.db && {1}/qoxa --headless "
                                "--data-dir data --script damaged.play && ls data/.Qoxa/user_crash.db",
                                game, BuildFolder())),
              0);
    // A save cut to nothing opens as a database without tables: the player is told, not started anew in silence.
    EXPECT_EQ(Shell(fmt::format(": >data/.Qoxa/user.db && {}/qoxa --headless --data-dir data --script damaged.play && "
                                "test -f data/.Qoxa/user_crash_2.db && ! test -s data/.Qoxa/user_crash_2.db",
                                BuildFolder())),
              0);
    // Without its preferences the player looks like one from before boutiques had levels.
    EXPECT_EQ(Shell(fmt::format("{0} && rm data/.Qoxa/playerPrefs.db && {0} && {0}", game)), 0);
}

}

namespace {

// A repair that loses the player's row while the other tables survive keeps them: the save is not taken for a new
// player's and deleted, and the player is told that it was mended.
TEST_F(ProgramTest, ASaveThatLostItsPlayerKeepsWhatSurvivedAndSaysSo)
{
    File::WriteAllText(Folder / "mended.play", "wait \"Save Mended\" 60\nrun 1\nshot mended.png\ntap \"Okay\"\n"
                                               "wait OrderButton 60\n");
    const std::string game = fmt::format("timeout 900 {}/qoxa --headless --strict --data-dir data --size 1280x720 "
                                         "--clock 2030-05-17T09:00:00 --seed 1 --script",
                                         BuildFolder());
    ASSERT_EQ(Shell(fmt::format("{0} {1}/tests/play/parts/first-session.play && sqlite3 data/.Qoxa/user.db "
                                "\"insert into user_config (key, value) values ('mark', 'kept'); delete from "
                                "user_data\" && {0} mended.play",
                                game, SourceFolder())),
              0);
    EXPECT_EQ(Shell("sqlite3 data/.Qoxa/user.db \"select value from user_config where key = 'mark'; select count(*) "
                    "from user_data; select count(*) > 0 from user_furniture\""),
              0);
    EXPECT_EQ(File::ReadAllText(Folder / "out"), "kept\n1\n1\n");
}

// A save whose table definitions no longer parse (every key column's declaration garbled) is mended from the game's own
// definitions and keeps all its rows; the player is told.
TEST_F(ProgramTest, ASaveWhoseDefinitionsNoLongerParseIsMendedWithAllItsRows)
{
    File::WriteAllText(Folder / "mended.play", "wait \"Save Mended\" 60\nrun 1\ntap \"Okay\"\nwait OrderButton 60\n");
    const std::string game = fmt::format("timeout 900 {}/qoxa --headless --strict --data-dir data --size 1280x720 "
                                         "--clock 2030-05-17T09:00:00 --seed 1 --script",
                                         BuildFolder());
    const std::string count = "sqlite3 data/.Qoxa/user.db \"select user_level from user_data; select count(*) from "
                              "user_furniture; select count(*) from user_slot\" >>counts";
    ASSERT_EQ(Shell(fmt::format("{0} {1}/tests/play/parts/first-session.play && {2} && sed -i 's/primary key "
                                "autoincrement/primary kez autoincrement/g' data/.Qoxa/user.db && ! {2} 2>/dev/null && "
                                "{0} mended.play && {2} && ls data/.Qoxa/user_crash.db",
                                game, SourceFolder(), count)),
              0);
    const auto counts = Strings::Split(File::ReadAllText(Folder / "counts"), '\n');
    ASSERT_EQ(counts.size(), 7U);
    EXPECT_NE(counts[1], "0");
    for (size_t line = 0; line < 3; ++line)
        EXPECT_EQ(counts[line], counts[line + 3]) << line;
}

// Damaged pages in the working copy of the game data, which still opens, are found at the next start, and the copy is
// made again from the shipped file.
TEST_F(ProgramTest, DamagedGameDataIsCopiedAgainFromTheShippedFile)
{
    File::WriteAllText(Folder / "boot.play", "wait OrderButton 60\n");
    const std::string game =
        fmt::format("timeout 900 {}/qoxa --headless --strict --data-dir data --script boot.play", BuildFolder());
    EXPECT_EQ(
        Shell(fmt::format("{0} && printf 'damage%.0s' $(seq 2000) | dd of=data/cache/StreamingAssets/app.db "
                          "bs=4096 seek=20 conv=notrunc 2>/dev/null && ! cmp -s data/cache/StreamingAssets/app.db "
                          "{1}/content/app.db && {0} && cmp data/cache/StreamingAssets/app.db {1}/content/app.db",
                          game, BuildFolder())),
        0);
}

// A first start on a disk that fills while the content is unpacked says that the disk is full, not that the
// connection failed. The limit on a file's size lets the list of bundles through (400 KB) and stops at the first
// boutique's package (800 KB).
TEST_F(ProgramTest, AFirstStartOnAFullDiskSaysSo)
{
    File::WriteAllText(Folder / "full.play", "wait \"Disk Full - 3002\" 60\nrun 1\ntree\n");
    const int status = [&] {
        const FullDisk full(600 * 1024);
        return Shell(
            fmt::format("{}/qoxa --headless --data-dir data --size 1280x720 --script full.play", BuildFolder()));
    }();
    EXPECT_EQ(status, 0);
    EXPECT_THAT(File::ReadAllText(Folder / "out"), testing::HasSubstr("more of space to Play"));
}

// A start on a disk with all but no room left, after a game that was played there, says that the disk is full and what
// to do, wherever the start ran out of room: before the game opens (the folder's own check), in the bundles, the
// save's back-up, the save, a navigation or the main screen. Every step of 16 KB from none to half a megabyte is
// tried, as the room left decides where the start runs out; a start that stops with no words, an empty screen or a
// bar that no longer moves, waits in vain for the alert. Each is tried with the cache kept and with it cleared, as a
// player does to free room, and each is followed by a start with the room given back, which opens the game: what the
// start on the full disk wrote, in the cache or beside the save, is whole or gone.
TEST_F(ProgramTest, AStartOnADiskWithAlmostNoRoomLeftSaysThatItIsFull)
{
    if (std::system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "this machine lets no test mount a disk of its own";
    File::WriteAllText(Folder / "menu.play", "wait OrderButton 120\n");
    File::WriteAllText(Folder / "full.play", "wait \"Okay\" 120\ntree\n");
    const std::string game = fmt::format("{}/qoxa --headless --seed 3 --size 1280x720", BuildFolder());
    ASSERT_EQ(Shell(game + " --data-dir played/data --script menu.play"), 0) << File::ReadAllText(Folder / "err");
    // Online too, where the start waits on the back end as well, every fourth step.
    const std::string backend =
        fmt::format("rm -f address; {0}/qoxa-backend --port 0 --data-dir backend.$$ --content {0}/content >address & "
                    "for try in $(seq 1200); do [ -s address ] && break; sleep 0.05; done; "
                    "export url=$(head -1 address); ",
                    BuildFolder());
    for (const bool online : {false, true})
        for (const bool cleared : {false, true})
            for (int left = 0; left <= 512; left += online ? 64 : 16) {
                const std::string run =
                    fmt::format("{}{}.{}", online ? "online" : "offline", cleared ? "-cleared" : "", left);
                const int status = Shell(fmt::format(
                    "{2}mkdir -p disk && unshare -m sh -c 'mount -t tmpfs -o size=200m disk disk && cp -a played/. "
                    "disk/ && {6}dd if=/dev/zero of=disk/fill bs=1k count=$(($(df -k --output=avail disk | tail -1) "
                    "- {0})) 2>/dev/null; df -k --output=avail disk | tail -1 >left.{3}; {1}{4} --data-dir disk/data "
                    "--script full.play >said.{3} 2>&1; echo $? >status.{3}; rm disk/fill; {1}{4} --data-dir "
                    "disk/data --script menu.play >again.{3} 2>&1'; status=$?; {5}exit $status",
                    left, game, online ? backend : "", run, online ? " --backend $url" : "",
                    online ? "kill %1; wait; " : "", cleared ? "rm -r disk/data/cache && " : ""));
                const std::string said = File::ReadAllText(Folder / ("said." + run));
                const std::string room = Strings::Trim(File::ReadAllText(Folder / ("left." + run)));
                // In words, whether the start ran out of room or the game, entered, could not save its first step.
                EXPECT_THAT(said,
                            testing::AnyOf(testing::HasSubstr("no room left"), testing::HasSubstr("\"Disk Full - "),
                                           testing::HasSubstr("is full: free some room on it")))
                    << run << ": " << room << " KB left: " << said;
                EXPECT_THAT(said, testing::Not(testing::HasSubstr(" 0MB "))) << run;
                // Told in the game, the script's own end is the status; told before it, the start fails.
                EXPECT_EQ(Strings::Trim(File::ReadAllText(Folder / ("status." + run))),
                          Strings::Contains(said, "is full: free some room on it") ? "1" : "0")
                    << run << ": " << said;
                EXPECT_EQ(status, 0) << run << ": " << room
                                     << " KB left, then room: " << File::ReadAllText(Folder / ("again." + run));
            }
}

// A log that another save left beside the save, here one that makes the player another device's, is kept aside at the
// start, which says so; the save opens as it was, and the game goes on into the boutique.
TEST_F(ProgramTest, AStartKeepsAsideALogThatAnotherSaveLeftBesideTheSave)
{
    File::WriteAllText(Folder / "menu.play", "wait OrderButton 120\n");
    File::WriteAllText(Folder / "kept.play", "wait \"Save Kept\" 120\nrun 0.6\nshot save-kept.png\ntap \"Okay\"\n"
                                             "wait OrderButton 120\n");
    const std::string game = fmt::format("{}/qoxa --headless --seed 3 --size 1280x720 --data-dir data", BuildFolder());
    ASSERT_EQ(Shell(game + " --script menu.play"), 0) << File::ReadAllText(Folder / "err");
    const std::string save = Folder / "data/.Qoxa/user.db";
    const std::string owner =
        SQLite::SQLiteConnection(save).ExecuteScalar<std::string>("SELECT device_id FROM user_data");
    {
        File::Copy(save, Folder / "other.db");
        SQLite::SQLiteConnection other(Folder / "other.db");
        other.Execute("PRAGMA journal_mode = WAL");
        other.Execute("PRAGMA wal_autocheckpoint = 0");
        other.Execute("UPDATE user_data SET device_id = 'someone-else', user_coin = 123456");
        File::WriteAllBytes(save + "-wal", File::ReadAllBytes(Folder / "other.db-wal"));
    }
    EXPECT_EQ(Shell(game + " --script kept.play"), 0) << File::ReadAllText(Folder / "err");
    EXPECT_THAT(File::ReadAllText(Folder / "err"), testing::HasSubstr("does not belong to it"));
    EXPECT_TRUE(File::Exists(save + "-wal.aside"));
    EXPECT_EQ(SQLite::SQLiteConnection(save).ExecuteScalar<std::string>("SELECT device_id FROM user_data"), owner);
}

// A restore of a backup that a kill stopped, whose save has been damaged since, is given up at the next start, which
// says so on the screen before it goes on with the device's own save.
TEST_F(ProgramTest, ARestoreThatTheStartGaveUpSaysSoOnTheScreen)
{
    File::WriteAllText(Folder / "menu.play", "wait OrderButton 120\n");
    File::WriteAllText(Folder / "given-up.play", "wait \"Restore Not Finished\" 120\nrun 0.6\nshot given-up.png\n"
                                                 "tap \"Okay\"\nwait OrderButton 120\n");
    const std::string game = fmt::format("{}/qoxa --headless --seed 3 --size 1280x720 --data-dir data", BuildFolder());
    ASSERT_EQ(Shell(game + " --script menu.play"), 0) << File::ReadAllText(Folder / "err");
    const std::string save = Folder / "data/.Qoxa/user.db";
    File::WriteAllText(save + ".restored", "SQLite format 3 and then nothing of a save");
    File::WriteAllText(Folder / "data/.Qoxa/restore.journal", "user.db\n");
    EXPECT_EQ(Shell(game + " --script given-up.play"), 0) << File::ReadAllText(Folder / "err");
    EXPECT_TRUE(File::Exists(Folder / "given-up.png"));
    EXPECT_FALSE(File::Exists(Folder / "data/.Qoxa/restore.journal"));
    EXPECT_FALSE(File::Exists(save + ".restored"));
    EXPECT_GT(SQLite::SQLiteConnection(save).ExecuteScalar<int>("SELECT count(*) FROM user_data"), 0);
}

// Two copies of one player's save, which the device's id cannot tell apart: a killed run's log is played only into
// the very file it was written for. A save copied in beside a killed run's log, and one copied back over a killed run,
// open as they are, and the start says so; so do they when the note beside the save came with it, as a whole folder
// copied or a save copied with its note, for the log's own header names the log that the note noted. A run that was
// only killed plays its log in.
TEST_F(ProgramTest, ALogIsPlayedOnlyIntoTheSaveFileItWasWrittenFor)
{
    File::WriteAllText(Folder / "menu.play", "wait OrderButton 120\n");
    File::WriteAllText(Folder / "killed.play", "wait OrderButton 120\nrun 2\nshot in.png\nwait Nowhere 100000\n");
    File::WriteAllText(Folder / "kept.play", "wait \"Save Kept\" 120\nrun 0.6\nshot save-kept.png\ntap \"Okay\"\n"
                                             "wait OrderButton 120\n");
    const std::string game = fmt::format("{}/qoxa --headless --seed 3 --size 1280x720 --data-dir data", BuildFolder());
    const std::string save = "data/.Qoxa/user.db";
    const std::string level = fmt::format("sqlite3 {} 'select user_level from user_data' >>levels\n", save);
    const auto setLevel = [&](int to) {
        return fmt::format("sqlite3 {} 'update user_data set user_level = {}'\n", save, to);
    };
    const std::string killed = fmt::format(
        "rm -f in.png; {} --script killed.play & run=$!\n"
        "for try in $(seq 1200); do [ -e in.png ] && break; sleep 0.1; done; kill -KILL $run; wait $run || true\n"
        "test -s {}-wal || echo 'no log' >>levels\n",
        game, save);
    // The save with its note, taken after a run that ended, and put back.
    const auto keep = [&](const std::string& name) {
        return fmt::format("cp {0} {1}.db; cp {0}-tie {1}.tie\n", save, name);
    };
    const auto putBack = [&](const std::string& name) {
        return fmt::format("cp {1}.db {0}; cp {1}.tie {0}-tie\n", save, name);
    };
    const std::string asides = "ls data/.Qoxa | grep -c aside >>levels || true\n";
    ASSERT_EQ(Shell("set -e\n" + game + " --script menu.play\ncp " + save + " level1.db\n" +
                    // A level-1 save copied in beside the log of a killed level-6 run.
                    setLevel(6) + killed + "cp level1.db " + save + "\n" + game + " --script kept.play\n" + level +
                    asides +
                    // A level-6 save copied back over a killed level-1 run.
                    setLevel(6) + game + " --script menu.play\n" + keep("level6") + setLevel(1) + killed +
                    "cp level6.db " + save + "\n" + game + " --script kept.play\n" + level + asides +
                    // The same with the level-6 save's note copied too.
                    setLevel(1) + killed + putBack("level6") + game + " --script kept.play\n" + level + asides +
                    // A whole level-1 folder, note and all, with a killed level-6 run's log dropped in.
                    setLevel(1) + game + " --script menu.play\n" + keep("level1-folder") + setLevel(6) + killed +
                    putBack("level1-folder") + game + " --script kept.play\n" + level + asides +
                    // A run that was only killed.
                    killed + game + " --script menu.play\n" + level + asides),
              0)
        << File::ReadAllText(Folder / "err");
    EXPECT_THAT(File::ReadAllLines(Folder / "levels"),
                testing::ElementsAre("1", "1", "6", "2", "6", "3", "1", "4", "1", "4"));
    EXPECT_THAT(File::ReadAllText(Folder / "err"), testing::HasSubstr("another log than the one begun for the save"));
    EXPECT_TRUE(File::Exists(Folder / "save-kept.png"));
}

// A folder of the cache is made read-only by a mount of its own, which holds for every user, the super-user included:
// the start says which, and why.
TEST_F(ProgramTest, ACacheFolderThatCannotBeWrittenToIsNamed)
{
    if (std::system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "this machine lets no test mount a folder read-only";
    File::WriteAllText(Folder / "ro.play", "wait \"Cannot Write - 3003\" 60\nrun 1\ntree\n");
    Directory::Create(Folder / "cache/StreamingAssets");
    EXPECT_EQ(
        Shell(fmt::format("unshare -m sh -c 'mount --bind -o ro cache/StreamingAssets cache/StreamingAssets && {}/qoxa "
                          "--headless --data-dir data "
                          "--cache-dir cache --size 1280x720 --script ro.play'",
                          BuildFolder())),
        0);
    EXPECT_THAT(
        File::ReadAllText(Folder / "out"),
        testing::HasSubstr(fmt::format(
            "cannot write to the folder {}/cache/StreamingAssets (Read-only file system). Make sure", Folder.Path())));
}

TEST_F(ProgramTest, AStoredLoadingPictureThatCannotBeReadGivesWayToTheShippedOne)
{
    File::WriteAllText(Folder / "boot.play", "wait OrderButton 60\n");
    const std::string game =
        fmt::format("timeout 900 {}/qoxa --headless --strict --data-dir data --script boot.play", BuildFolder());
    // The picture is named in the stored settings, which the game writes again when it quits.
    EXPECT_EQ(
        Shell(fmt::format("{0} && echo 'not a picture' >bad.png && "
                          "sed -i \"s|^{{|{{ \\\"loading_screen\\\": \\\"$PWD/bad.png\\\",|\" data/settings.json && "
                          "grep -q bad.png data/settings.json && {0}",
                          game)),
        0);
    // Only the warnings that it was passed over.
    EXPECT_THAT(Complaints(),
                testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(testing::HasSubstr("bad.png"))));
}

}

namespace {

TEST_F(ProgramTest, ContentThatIsMissingOfflineIsUnpackedAgainFromTheShippedFiles)
{
    File::WriteAllText(Folder / "boot.play", "wait OrderButton 60\n");
    const std::string game = fmt::format("timeout 900 {}/qoxa --headless --data-dir data --script", BuildFolder());
    // The first boutique's files, and the record of what was unpacked, are gone; there is no back end to ask, but the
    // shipped bundles hold them.
    EXPECT_EQ(Shell(fmt::format("{0} boot.play && rm data/cache/StreamingAssets/Shop01* data/.Qoxa/bundle-history* && "
                                "{0} boot.play && ls data/cache/StreamingAssets/Shop01.ggl.assetbundle",
                                game)),
              0);
}

}

namespace {

TEST_F(ProgramTest, ASaveThatCannotBeOpenedEndsInAnAlertWhoseButtonQuits)
{
    File::WriteAllText(Folder / "boot.play", "wait OrderButton 60\n");
    File::WriteAllText(Folder / "alert.play", "wait \"Unexpected Error - 7001\" 60\ntap \"Okay\"\nrun 5\n");
    const std::string game = fmt::format("timeout 900 {}/qoxa --headless --data-dir data --script", BuildFolder());
    EXPECT_EQ(Shell(fmt::format("{0} boot.play && rm data/.Qoxa/user.db && mkdir data/.Qoxa/user.db && {0} alert.play",
                                game)),
              1);
    EXPECT_THAT(Complaints(), testing::Contains(testing::HasSubstr("alert.play:3: run 5: the game has quit")));
}

}

namespace {

TEST_F(ProgramTest, AScriptPlaysTheSameOnABusyMachineAsOnAnIdleOne)
{
    // The first hour up to level 2: racks, pictures and packages load in the background while shoppers and the staff
    // draw on the seed.
    File::WriteAllText(Folder / "play.play",
                       fmt::format("include {}/tests/play/parts/level-2.play\nrun 5\nshot end.png\n", SourceFolder()));
    const std::string game = fmt::format("timeout 900 {}/qoxa --headless --strict --data-dir data --clock "
                                         "2030-05-17T09:00:00 --seed 1 --script ../play.play",
                                         BuildFolder());
    // The second run gives way to busy loops of its own. The device's id is drawn afresh for each install and is no
    // part of play.
    ASSERT_EQ(Shell(fmt::format(R"(mkdir idle busy && (cd idle && {0}) || exit 1
                                   for i in 1 2; do timeout 900 sh -c 'while :; do :; done' & done
                                   (cd busy && nice -n 19 {0}); status=$?
                                   kill $(jobs -p) 2>/dev/null
                                   dump() {{
                                       for db in "$1"/data/.Qoxa/*.db; do
                                           echo "== ${{db##*/}}"
                                           cp "$db" copy.db
                                           sqlite3 copy.db "update user_data set device_id = ''" 2>/dev/null
                                           sqlite3 copy.db .dump
                                       done
                                   }}
                                   dump idle >idle.sql && dump busy >busy.sql && exit $status)",
                                game)),
              0)
        << fmt::format("{}", fmt::join(Complaints(), "\n"));

    const std::vector<std::string> idle = File::ReadAllLines(Folder / "idle.sql");
    const std::vector<std::string> busy = File::ReadAllLines(Folder / "busy.sql");
    EXPECT_GT(idle.size(), 100u);
    const auto [idleLine, busyLine] = std::ranges::mismatch(idle, busy);
    EXPECT_TRUE(idleLine == idle.end() && busyLine == busy.end()) << (idleLine == idle.end() ? "" : *idleLine) << "\n"
                                                                  << (busyLine == busy.end() ? "" : *busyLine);
    EXPECT_EQ(File::ReadAllBytes(Folder / "idle/end.png"), File::ReadAllBytes(Folder / "busy/end.png"));
}

TEST_F(ProgramTest, ATravelToABoutiqueThatCannotBeBuiltReturnsToTheOneLeft)
{
    // A player of level 10 owns the second boutique, whose shop's files are gone from the device.
    for (const char* part : {"first-session.play", "first-popups.play"})
        File::Copy(SourceFolder() + "/tests/play/parts/" + part, Folder / part);
    File::WriteAllText(Folder / "first.play", "run 5\ninclude first-session.play\nrun 2\n");
    File::WriteAllText(Folder / "travel.play", "wait OrderButton 60\nrun 2\ntap MapButton\nwait \"Go\"\ntap \"Go\"\n"
                                               "wait \"Boutique is downloading, try again soon\" 60\ntap \"Okay\"\n"
                                               "gone \"Boutique is downloading, try again soon\"\nrun 1\n"
                                               "tap OrderButton\nwait \"Ballet Flats\"\n");
    File::WriteAllText(Folder / "boot.play", "wait OrderButton 60\ntap OrderButton\nwait \"Ballet Flats\"\n");
    const std::string game = fmt::format("timeout 900 {}/qoxa --headless --data-dir data --clock 2030-05-17T09:00:00 "
                                         "--seed 1 --script",
                                         BuildFolder());
    ASSERT_EQ(Shell(fmt::format("{} first.play", game)), 0);
    ASSERT_EQ(
        Shell("sqlite3 data/.Qoxa/user.db \"update user_data set user_level = 10; insert into user_boutique "
              "(boutique_id, wallpaper_id_grid, floor_tile_id_grid, rack_capacity, table_capacity, boutique_level) "
              "values (2, '[]', '', 4, 4, 1)\" && f=data/cache/StreamingAssets/Shop02.ggl.assetbundle && "
              "head -c $(stat -c%s $f) /dev/zero >$f.x && mv $f.x $f"),
        0);

    // The map's card of the second boutique sets off; the alert comes over the first one, which takes taps again.
    EXPECT_EQ(Shell(fmt::format("{} travel.play", game)), 0) << fmt::format("{}", fmt::join(Complaints(), "\n"));
    // The file is there at its size but is no archive, so the start does not unpack it again and the travel fails.
    std::vector<std::string> complaints = Complaints();
    // Each loader that the unreadable archive stops writes its own line too; the travel's own complaints follow.
    std::erase_if(complaints, [](const std::string& line) {
        return Strings::Contains(line, "It is not one") || Strings::Contains(line, "Loader:Shop02");
    });
    EXPECT_THAT(complaints, testing::ElementsAre(
                                testing::HasSubstr("Cannot load Shop02|Project/AssetBundles/Shop02/Shop02_Environment"),
                                testing::HasSubstr("Cannot load Shop02|Project/AssetBundles/Shop02/Shop02"),
                                testing::HasSubstr("Boutique 2 has no template")));
    // The second boutique was not kept as the one to start in.
    EXPECT_EQ(Shell(fmt::format("{} boot.play", game)), 0) << fmt::format("{}", fmt::join(Complaints(), "\n"));
    EXPECT_THAT(Complaints(), testing::IsEmpty());
}

}

namespace {

TEST_F(ProgramTest, ASecondBackEndOnTheSameFolderIsRefused)
{
    const std::string backend =
        fmt::format("{}/qoxa-backend --port 0 --data-dir backend --content {}/content", BuildFolder(), BuildFolder());
    // A first back end that ends before it prints its address ends the test at once rather than at its time-out.
    EXPECT_EQ(Shell(backend +
                    " >address & for i in $(seq 2400); do [ -s address ] && break; kill -0 $! || exit 2; "
                    "sleep 0.05; done\n"
                    "[ -s address ] || { kill -TERM %1; wait %1; exit 3; }\n" +
                    backend + " >/dev/null; status=$?; kill -TERM %1; wait %1; exit $status"),
              1);
    EXPECT_THAT(Complaints(), testing::ElementsAre(testing::HasSubstr("Another back end is using the folder backend")));
}

TEST_F(ProgramTest, TheBackEndPrintsItsLoopbackAddressAnswersAndEndsCleanlyOnASignal)
{
    const std::string backend =
        fmt::format("{}/qoxa-backend --data-dir backend --content {}/content", BuildFolder(), BuildFolder());
    EXPECT_EQ(Shell(backend +
                    " --port 0 >address & for i in $(seq 2400); do [ -s address ] && break; kill -0 $! || break; "
                    "sleep 0.05; done\n"
                    "url=$(head -1 address); echo $url >url\n"
                    "curl -s --noproxy '*' $url/connection_testing.txt >probe\n"
                    "curl -s --noproxy '*' -o /dev/null -w '%{http_code}' --path-as-is "
                    "$url/content/../CMakeCache.txt >outside\n"
                    "curl -s --noproxy '*' -d 'x=1' $url/api/request-vantor.php >garbage\n"
                    "kill -TERM %1; wait %1"),
              0);
    EXPECT_THAT(File::ReadAllText(Folder / "url"), testing::MatchesRegex("http://127\\.0\\.0\\.1:[0-9]+\n"));
    EXPECT_EQ(File::ReadAllText(Folder / "probe"), "1");
    EXPECT_EQ(File::ReadAllText(Folder / "outside"), "404");
    EXPECT_EQ(Json::Parse(File::ReadAllText(Folder / "garbage"))["data"]["exception"]["message"].ToString(),
              "The form holds no list of calls");
    EXPECT_THAT(Complaints(), testing::IsEmpty());

    // A port that is taken, and a content folder that is not there.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    EXPECT_EQ(Shell(fmt::format("{} --port {}", backend, ntohs(address.sin_port))), 1);
    EXPECT_THAT(Complaints(), testing::ElementsAre(testing::HasSubstr("Cannot listen on port")));
    close(listener);
    EXPECT_NE(Shell(fmt::format("{}/qoxa-backend --port 0 --data-dir backend --content nowhere", BuildFolder())), 0);
    EXPECT_THAT(Complaints(), testing::Contains(testing::HasSubstr("nowhere")));
}

}

namespace {

/// The entry point's `play`, in a checkout whose build is already done: the game there notes how it was started and
/// probes the back end that it was given.
TEST_F(ProgramTest, PlayStartsTheBackEndWithTheGameAndEndsItWithItUnlessOffline)
{
    Directory::Create(Folder / "checkout/cmake");
    Directory::Create(Folder / "checkout/build/release/content");
    Directory::Create(Folder / "bin");
    File::Copy(SourceFolder() + "/qoxa", Folder / "checkout/qoxa");
    File::WriteAllText(Folder / "checkout/cmake/packages.txt", "");
    File::WriteAllText(Folder / "checkout/build/release/build.ninja", "");
    File::WriteAllText(Folder / "bin/cmake", "#!/bin/sh\n");
    File::WriteAllText(
        Folder / "checkout/build/release/qoxa-backend",
        fmt::format("#!/bin/sh\ntouch {}/started\nexec {}/qoxa-backend \"$@\"\n", Folder.Path(), BuildFolder()));
    File::WriteAllText(
        Folder / "checkout/build/release/qoxa",
        fmt::format(
            "#!/bin/bash\ncd {}\necho \"$@\" >args\n"
            "[[ $1 != --backend ]] || {{ echo $2 >url; curl -s --noproxy '*' $2/connection_testing.txt >probe; }}\n",
            Folder.Path()));
    const std::string play = "chmod +x bin/* checkout/qoxa checkout/build/release/*; "
                             "PATH=$PWD/bin:$PATH XDG_DATA_HOME=$PWD/data checkout/qoxa play --size 1x1";

    // The back end ends with the game; the two minutes of looking stand only for a hang.
    ASSERT_EQ(Shell(play + "\nfor i in $(seq 2400); do curl -s --noproxy '*' $(cat url)/connection_testing.txt "
                           ">/dev/null || exit 0; sleep 0.05; done; exit 1"),
              0);
    EXPECT_THAT(File::ReadAllText(Folder / "args"),
                testing::MatchesRegex("--backend http://127\\.0\\.0\\.1:[0-9]+ --size 1x1\n"));
    EXPECT_EQ(File::ReadAllText(Folder / "probe"), "1");
    EXPECT_TRUE(File::Exists(Folder / "data/qoxa-backend/backend.db"));

    std::filesystem::remove(Folder / "started");
    ASSERT_EQ(Shell(play + " --offline"), 0);
    EXPECT_EQ(File::ReadAllText(Folder / "args"), "--size 1x1\n");
    EXPECT_FALSE(File::Exists(Folder / "started"));
}

}

namespace {

TEST_F(ProgramTest, KilledAtRandomMomentsOfPlayTheGameStartsAgainWithASoundSaveAndNothingLost)
{
    // Twenty kills on a seed of their own; the tool takes a count and a seed for the long run by hand.
    const int status = Shell(fmt::format("{}/tools/killtest.sh {}/qoxa kills 20 17", SourceFolder(), BuildFolder()));
    const std::vector<std::string> report = File::ReadAllLines(Folder / "out");
    EXPECT_EQ(status, 0) << Strings::Join("\n", report);
    ASSERT_FALSE(report.empty());
    EXPECT_THAT(report.back(), testing::HasSubstr("failed starts or unsound saves 0, kills after which coins, gems or "
                                                  "orders went back 0"));
}

TEST_F(ProgramTest, KilledInsideOnlinePurchasesClaimsVotesAndABackupTheGameStartsAgainAgainstItsServerWithNothingLost)
{
    // A few kills inside the online scripts, each against the back end that the next start meets again; the tool
    // takes a count and a seed for the long run by hand. This seed draws a claim of the growth fund, the contests'
    // votes, the backup, and a new player's first purchases, started again after a power loss.
    const int status = Shell(fmt::format("{0}/tools/killtest.sh {1}/qoxa kills 4 50 {1}/qoxa-backend {1}/content",
                                         SourceFolder(), BuildFolder()));
    const std::vector<std::string> report = File::ReadAllLines(Folder / "out");
    EXPECT_EQ(status, 0) << Strings::Join("\n", report);
    ASSERT_FALSE(report.empty());
    EXPECT_THAT(report.back(), testing::HasSubstr("kills 4, failed starts or unsound saves 0, kills after which coins, "
                                                  "gems or orders went back 0"));
}

}

namespace {

/// A player of level 10 after the first session, with coins enough for the second boutique and an expansion.
class MapTest : public ProgramTest {
protected:
    void SetUp() override
    {
        for (const char* part : {"first-session.play", "first-popups.play"})
            File::Copy(SourceFolder() + "/tests/play/parts/" + part, Folder / part);
        File::WriteAllText(Folder / "first.play", "run 5\ninclude first-session.play\nrun 2\n");
        ASSERT_EQ(Shell(Game() + " first.play"), 0);
        ASSERT_EQ(Query("update user_data set user_level = 10, user_coin = 50000"), "");
    }

    std::string Game() const
    {
        return fmt::format("timeout 900 {}/qoxa --headless --strict --data-dir data --clock 2030-05-17T09:00:00 "
                           "--seed 1 --size 1280x720 --script",
                           BuildFolder());
    }

    std::string Query(const std::string& sql)
    {
        EXPECT_EQ(Shell(fmt::format("sqlite3 data/.Qoxa/user.db \"{}\"", sql)), 0);
        return File::ReadAllText(Folder / "out");
    }
};

TEST_F(MapTest, TheSecondBoutiqueIsBoughtVisitedAndLeftAndTheFirstExpandedOnce)
{
    ASSERT_EQ(Query("update user_slot set product_id = 2000, receive_time = (select game_time from user_data) + 20 "
                    "where slot_id = 1"),
              "");
    File::Copy(SourceFolder() + "/tests/program/second-boutique.play", Folder / "second-boutique.play");
    EXPECT_EQ(Shell(Game() + " second-boutique.play"), 0) << fmt::format("{}", fmt::join(Complaints(), "\n"));
    EXPECT_THAT(Complaints(), testing::IsEmpty());
    // 10000 for the boutique and 3000 for one expansion, both kept.
    EXPECT_EQ(Query("select user_coin from user_data; select boutique_id, boutique_level from user_boutique"),
              "37000\n1|2\n2|1\n");
    // The pictures stay beside the build for a look.
    Shell(fmt::format("mkdir -p {0}/tests/second-boutique && cp *.png {0}/tests/second-boutique", BuildFolder()));
}

TEST_F(MapTest, TwentyJourneysLeaveObjectsAndMemoryFlat)
{
    ASSERT_EQ(Query("insert into user_boutique (boutique_id, wallpaper_id_grid, floor_tile_id_grid, rack_capacity, "
                    "table_capacity, boutique_level) values (2, '[]', '', 4, 4, 1)"),
              "");
    std::string script = "wait OrderButton 60\nrun 2\n";
    for (int journey = 1; journey <= 20; ++journey) {
        script += "tap MapButton\nwait \"Go\"\ntap \"Go\"\ngone \"Go\"\nrun 5\nwait OrderButton 60\n";
        if (journey == 4 || journey == 20)
            script += "stats\n";
    }
    File::WriteAllText(Folder / "journeys.play", script + "shot back.png\n");
    ASSERT_EQ(Shell(Game() + " journeys.play"), 0) << fmt::format("{}", fmt::join(Complaints(), "\n"));
    EXPECT_THAT(Complaints(), testing::IsEmpty());
    const auto reports = File::ReadAllLines(Folder / "out");
    ASSERT_EQ(reports.size(), 2u);
    const Json warm = Json::Parse(reports[0]);
    const Json last = Json::Parse(reports[1]);
    // Each report is taken in the first boutique; the shoppers about come and go, so a few objects may differ.
    const int objects = warm.At("live_objects").AsInt();
    EXPECT_NEAR(last.At("live_objects").AsInt(), objects, objects / 100);
    EXPECT_LT(last.At("resident_mb").AsDouble(), warm.At("resident_mb").AsDouble() * 1.05);
    RecordProperty("live_objects", fmt::format("{} then {}", objects, last.At("live_objects").AsInt()));
    RecordProperty("resident_mb",
                   fmt::format("{} then {}", warm.At("resident_mb").AsDouble(), last.At("resident_mb").AsDouble()));
}

}

namespace {

// The game service's button is the back end's to switch on. Played by taps on the real program, online: the settings
// open the panel, and a sign-in, which this computer cannot make, says so and closes the panel.
TEST_F(ProgramTest, TheBackEndCanOfferTheGameServicePanel)
{
    // The shipped content, with a setting of the back end's own in place of the shipped ones.
    Directory::Create(Folder / "content/server");
    File::WriteAllText(Folder / "configs.json", R"({"general_setting": {"enable_google_play_game_button": true}})");
    File::WriteAllText(Folder / "panel.play", R"(include parts/first-session.play
tap SettingsButton
wait GooglePlayButton
tap GooglePlayButton
wait "Game service"
run 1
shot shots/game-service.png
tap SignInOutButton
wait "Can't Login"
run 1
shot shots/cannot-sign-in.png
tap "Okay"
gone SignInOutButton
wait MusicToggle
tap CloseButton
gone MusicToggle
wait OrderButton
)");
    const std::string backend = fmt::format("{0}/qoxa-backend --port 0 --data-dir backend --content content >address & "
                                            "until [ -s address ]; do sleep 0.05; done; url=$(head -1 address)",
                                            BuildFolder());
    const std::string game = fmt::format("timeout 900 {}/qoxa --headless --strict --data-dir online --clock "
                                         "2030-05-17T09:00:00 --seed 1 --backend $url --script panel.play",
                                         BuildFolder());
    // The copies end before the back end starts, so that the job that is killed at the end is the back end itself.
    EXPECT_EQ(Shell(fmt::format("cp -r {0}/content/* content/ && cp configs.json content/server/ && "
                                "cp -r {1}/tests/play/parts parts && mkdir shots || exit 1\n"
                                "{2}; {3}; status=$?; cp online/failure.png shots/ 2>/dev/null; kill %1; wait %1; "
                                "exit $status",
                                BuildFolder(), SourceFolder(), backend, game)),
              0)
        << Strings::Join("\n", Complaints());
    EXPECT_TRUE(File::Exists(Folder / "shots/game-service.png"));
    const std::string keep = BuildFolder() + "/tests/program-shots";
    Directory::Create(keep);
    for (const char* shot : {"game-service.png", "cannot-sign-in.png", "failure.png"})
        if (File::Exists(Folder / "shots/" + shot))
            File::Copy(Folder / "shots/" + shot, keep + "/" + shot, true);
}

}
