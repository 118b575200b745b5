#include "backend/Server.h"
#include "backend/models/ContestWorld.h"
#include "runtime/io/Directory.h"
#include "runtime/io/FolderCheck.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace {

/// What a command line that cannot be run ends with, as for the game.
constexpr int BadCommandLine = 2;

int RefuseCommandLine(const std::string& words)
{
    fmt::print(stderr, "qoxa-backend: {} (try --help)\n", words);
    return BadCommandLine;
}

/// Keeps a second back end out of the folder, whose database it would change under the first one. The system lets go
/// of the lock however the process ends; the descriptor stays open until then.
void LockFolder(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const int file = open((folder + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0)
        throw std::runtime_error(fmt::format("Cannot write to the folder {}", folder));
    if (flock(file, LOCK_EX | LOCK_NB) != 0)
        throw std::runtime_error(fmt::format("Another back end is using the folder {}", folder));
}

}

int main(int argc, char** argv)
{
    CLI::App options(fmt::format("qoxa-backend {}: the local back end of Qoxa, a stand-in for the servers of one "
                                 "player, not a service for many. It prints its address, and runs until it is "
                                 "interrupted.",
                                 QOXA_VERSION),
                     "qoxa-backend");
    int port = 0;
    std::string dataFolder;
    std::string contentFolder;
    options.add_option("--port", port, "The loopback port; 0 picks a free one")->check(CLI::Range(0, 65535));
    // Both are required, but are checked after the parse: an option that is not one of these is the first thing to hear
    // of.
    options.add_option("--data-dir", dataFolder, "Where its database is kept (required)")->type_name("DIR");
    options.add_option("--content", contentFolder, "The files that it serves (required)")->type_name("DIR");
    std::optional<std::string> seed;
    options.add_option("--seed", seed, "The seed of the other players; the same seed plays the same contests")
        ->type_name("INT");
    std::optional<std::string> clock;
    options
        .add_option("--clock", clock,
                    "The server's time at its start, such as 2030-05-17T09:00:00; it runs on from "
                    "there in real time")
        ->type_name("ISO-DATE");
    LocalBackend::ServerSwitches switches;
    options.add_flag("--test-clock", switches.FollowsPlayer,
                     "Lets a scripted game move this clock on with its own when its player is away; for tests only");
    options.add_flag("--developer", switches.Developer,
                     "Takes the game's developer actions, such as a reset of the voting keys; for the developer and "
                     "tests only");
    options.add_flag("--polls", switches.Polls, "Hands out the in-app polls, a poll a day at most for a device");
    options.set_version_flag("--version", fmt::format("qoxa-backend {}", QOXA_VERSION));
    try {
        options.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Asking for help or the version is not an error: the text asked for is the answer.
        std::cout << options.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        // Likewise the version.
        std::cout << options.version() << '\n';
        return 0;
    } catch (const CLI::ParseError& error) {
        return RefuseCommandLine(error.what());
    }
    if (dataFolder.empty())
        return RefuseCommandLine("--data-dir is required: the folder that keeps its database");
    if (contentFolder.empty())
        return RefuseCommandLine("--content is required: the folder of the files that it serves");
    if (!std::filesystem::is_directory(contentFolder))
        return RefuseCommandLine(fmt::format("--content {} is not a folder", contentFolder));
    if (seed) {
        const auto number = TryParseLong(*seed);
        if (!number)
            return RefuseCommandLine(fmt::format("--seed takes a whole number from {} to {}, not \"{}\"",
                                                 std::numeric_limits<std::int64_t>::min(),
                                                 std::numeric_limits<std::int64_t>::max(), *seed));
        LocalBackend::Contests::Seed = *number;
    }
    if (clock) {
        const auto start = DateTime::TryParse(*clock);
        if (!start)
            return RefuseCommandLine(
                fmt::format("--clock takes a date such as 2030-05-17T09:00:00, not \"{}\"", *clock));
        Clock::ShiftDeviceTime(*start - Clock::UtcNow());
    }
    // What it serves must not hold its database, nor its database folder what it serves.
    if (Directory::IsWithin(dataFolder, contentFolder) || Directory::IsWithin(contentFolder, dataFolder))
        return RefuseCommandLine(fmt::format("--data-dir {} and --content {} share a folder: keep the database "
                                             "apart from the files that it serves",
                                             dataFolder, contentFolder));

    // Blocked before any thread starts, so that only the wait below hears of them.
    sigset_t endings;
    sigemptyset(&endings);
    for (int ending : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&endings, ending);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    if (const auto problem = FolderProblem(dataFolder, "the data folder", "choose another folder with --data-dir")) {
        fmt::print(stderr, "qoxa-backend: {}\n", *problem);
        return 1;
    }
    try {
        LockFolder(dataFolder);
        const LocalBackend::Server server(port, dataFolder, contentFolder, switches);
        fmt::print("{}\n", server.Url());
        std::fflush(stdout);
        int heard = 0;
        sigwait(&endings, &heard);
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "qoxa-backend: {}\n", error.what());
        return 1;
    }
}
