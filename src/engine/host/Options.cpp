#include "engine/host/Options.h"

#include "engine/resources/Resources.h"

#include "runtime/Error.h"
#include "runtime/formats/Uri.h"
#include "runtime/io/Path.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <CLI/CLI.hpp>

namespace {

constexpr int SmallestSide = 64;
constexpr int LargestSide = 8192;

std::string DefaultDataFolder(const std::string& name)
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return Path::Join(data, name);
    if (const char* home = std::getenv("HOME"); home && *home)
        return Path::Join(home, ".local/share", name);
    throw ArgumentError("There is no home folder: give --data-dir");
}

DateTime ParseClock(const std::string& text)
{
    if (const auto date = DateTime::TryParse(text))
        return *date;
    throw ArgumentError("--clock takes a date such as 2030-05-17T09:00:00, not \"{}\"", text);
}

/// Where this run keeps and finds things, for the end of the help.
std::string PathsText(const std::string& dataFolder)
{
    std::string text =
        fmt::format("Paths:\n  the save, the preferences and the logs: {}\n  the shipped content:", dataFolder);
    for (const std::string& folder : Resources::Folders())
        text += "\n    " + folder;
    return text;
}

}

std::pair<int, int> Options::ParseSize(const std::string& text)
{
    const std::vector<std::string> sides = Strings::Split(text, 'x');
    const auto isSide = [](const std::string& side) {
        const int pixels = TryParseInt(side).value_or(0);
        return pixels >= SmallestSide && pixels <= LargestSide;
    };
    if (sides.size() != 2 || !std::ranges::all_of(sides, isSide))
        throw ArgumentError("--size takes WIDTHxHEIGHT, each from {} to {}, not \"{}\"", SmallestSide, LargestSide,
                            text);
    return {ParseInt(sides[0]), ParseInt(sides[1])};
}

std::optional<Options> Options::Parse(int count, const char* const* arguments, const std::string& title)
{
    const std::string name = Strings::ToLower(title);
    Options options;
    std::optional<std::string> size, clock;
    CLI::App parser(title, name);
    parser.option_defaults()->take_last();
    parser.add_option("--data-dir", options.DataFolder, "Everything the game writes; default $XDG_DATA_HOME/" + name)
        ->type_name("DIR");
    parser
        .add_option("--size", size, "The window's size; by default the last one, or 1280x720 times the display's scale")
        ->type_name("WxH");
    parser.add_option("--backend", options.BackendUrl, "Where the servers are; without it the game is offline")
        ->type_name("URL");
    parser.add_flag("--headless", options.Headless, "No window and no sound");
    parser.add_option("--script", options.Script, "Play a script on a virtual clock; - is the standard input")
        ->type_name("FILE");
    parser.add_option("--scene", options.Scene, "Start in another scene of content/scenes")->type_name("NAME");
    parser.add_option("--clock", clock, "Where the clock starts, in UTC")->type_name("ISO-DATE");
    parser.add_option("--seed", options.Seed, "Where the randomness starts")->type_name("N");
    parser.add_flag("--strict", options.Strict, "Fail at the first escaped error, failed binding or missing asset");
    parser.add_flag("--verbose", options.Verbose, "Print the whole log, not only warnings and errors");
    parser.add_flag("--dev", options.DeveloperTools, "Offer the developer windows, as a debug build does");
    parser
        .add_option("--auto-play", options.AutoPlay,
                    "Let the automatic player play so many game seconds on a virtual clock, then quit")
        ->type_name("SECONDS")
        ->check(CLI::NonNegativeNumber);
    parser
        .add_option("--auto-play-settings", options.AutoPlaySettings,
                    "The automatic player's pauses and chances; default 0.5,2,0,0,0")
        ->type_name("ACTION,COMMAND,MOVE,BUY,SWITCH");
    parser.set_version_flag("--version", name + " " + QOXA_VERSION);
    try {
        parser.parse(count, arguments);
    } catch (const CLI::CallForHelp&) {
        // Asking for help is not an error: the help is the answer. The paths are the ones that this command line
        // would use.
        std::string dataFolder = options.DataFolder;
        try {
            dataFolder = Path::Full(dataFolder.empty() ? DefaultDataFolder(name) : dataFolder);
        } catch (const ArgumentError& error) {
            dataFolder = error.what();
        }
        std::cout << parser.help() << '\n' << PathsText(dataFolder) << '\n';
        return std::nullopt;
    } catch (const CLI::CallForVersion&) {
        // Likewise the version.
        std::cout << parser.version() << '\n';
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw ArgumentError("{} (try --help)", error.what());
    }

    if (size)
        std::tie(options.Width, options.Height) = ParseSize(*size);
    options.SizeChosen = size.has_value();
    if (clock)
        options.Clock = ParseClock(*clock);
    const std::string& url = options.BackendUrl;
    if (!url.empty() && !(Uri::TryParse(url) && (url.starts_with("http://") || url.starts_with("https://"))))
        throw ArgumentError("--backend takes an http or https address, not \"{}\"", url);
    options.DataFolder = Path::Full(options.DataFolder.empty() ? DefaultDataFolder(name) : options.DataFolder);
    return options;
}
