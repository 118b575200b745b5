/*
 * Turns the argument list into a checked Options, or prints the help or the version and returns
 * none. CLI11 fills the fields first, then each value that needs it is checked and a bad one
 * throws ArgumentError, and last the folders are settled from the command line, the XDG variables
 * or the home folder. Until that last step an empty folder field means that the option was not
 * given, and the folder helpers rely on it. The help calls the same helpers, so that it shows what
 * a run would resolve.
 */
#include "engine/host/Options.h"

#include "engine/host/WindowState.h"
#include "engine/resources/Resources.h"

#include "runtime/Error.h"
#include "runtime/formats/Uri.h"
#include "runtime/io/Directory.h"
#include "runtime/io/Path.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

/// The folder that the variable names, or the one below the home folder.
std::string XdgFolder(const char* variable, const char* belowHome, const std::string& name, const char* option)
{
    // A variable that is set but empty counts as unset, here and for HOME. With XDG_CACHE_HOME
    // empty and HOME at /home/me, the cache of a game named shop goes to /home/me/.cache/shop.
    if (const char* folder = std::getenv(variable); folder && *folder)
        return Path::Join(folder, name);
    if (const char* home = std::getenv("HOME"); home && *home)
        return Path::Join(home, belowHome, name);
    // Reached only when neither variable holds a text. The option named is the one that makes this
    // lookup unnecessary, which for the logs and the window's state is --data-dir, as they have no
    // option of their own.
    throw ArgumentError("There is no home folder: give {}", option);
}

std::string DefaultDataFolder(const std::string& name)
{
    return XdgFolder("XDG_DATA_HOME", ".local/share", name, "--data-dir");
}

/// A data folder that the command line chose keeps the cache too, so that a run on it stays apart from every other.
std::string DefaultCacheFolder(const std::string& name, const std::string& chosenDataFolder)
{
    // The lookup runs only without a chosen data folder, so a run with --data-dir needs no home
    // folder for its cache.
    return chosenDataFolder.empty() ? XdgFolder("XDG_CACHE_HOME", ".cache", name, "--cache-dir")
                                    : Path::Join(chosenDataFolder, "cache");
}

/// Likewise the logs, in its "logs", and the window's state, in the folder itself.
std::string DefaultStateFolder(const std::string& name, const std::string& chosenDataFolder)
{
    return chosenDataFolder.empty() ? XdgFolder("XDG_STATE_HOME", ".local/state", name, "--data-dir")
                                    : Path::Join(chosenDataFolder, "logs");
}

std::string DefaultConfigFolder(const std::string& name, const std::string& chosenDataFolder)
{
    return chosenDataFolder.empty() ? XdgFolder("XDG_CONFIG_HOME", ".config", name, "--data-dir") : chosenDataFolder;
}

DateTime ParseClock(const std::string& text)
{
    // TryParse gives none for a text that it cannot read, so that the error can name the option
    // and show the form it takes.
    if (const auto date = DateTime::TryParse(text))
        return *date;
    throw ArgumentError("--clock takes a date such as 2030-05-17T09:00:00, not \"{}\"", text);
}

/// Where this run keeps and finds things, for the end of the help.
std::string PathsText(const std::string& dataFolder, const std::string& cacheFolder, const std::string& stateFolder,
                      const std::string& configFolder)
{
    // Each of the four texts may be an error's message in place of a path, when the help is asked
    // for where no home folder is known.
    std::string text = fmt::format("Paths:\n  the save and the preferences: {}\n  the cache (downloads, the copy of "
                                   "the shipped content, temporary files): {}\n  the logs: {}\n  the window's "
                                   "place and size: {}\n  the shipped content:",
                                   dataFolder, cacheFolder, stateFolder, configFolder);
    for (const std::string& folder : Resources::Folders())
        text += "\n    " + folder;
    return text;
}

std::string DataFolderOf(const Options& options, const std::string& name)
{
    // Leaves the options as they are: the help calls it without settling anything, and Parse
    // stores the result itself.
    return Path::Full(options.DataFolder.empty() ? DefaultDataFolder(name) : options.DataFolder);
}

std::string CacheFolderOf(const Options& options, const std::string& name)
{
    // The order of choice is --cache-dir, then "cache" inside --data-dir, then the usual cache
    // folder. It reads DataFolder as the command line gave it, so it must run before the default
    // is stored there.
    return Path::Full(options.CacheFolder.empty() ? DefaultCacheFolder(name, options.DataFolder) : options.CacheFolder);
}

std::string StateFolderOf(const Options& options, const std::string& name)
{
    // Looks only at DataFolder, for no option sets StateFolder; the same goes for the window's
    // folder below.
    return Path::Full(DefaultStateFolder(name, options.DataFolder));
}

std::string ConfigFolderOf(const Options& options, const std::string& name)
{
    return Path::Full(DefaultConfigFolder(name, options.DataFolder));
}

/// The game's files and the player's never share a folder: deleting the data folder to start again keeps the game,
/// and nothing that the game writes lands among its content.
void RefuseSharedFolders(const Options& options)
{
    // The pairs refer to the strings in the options rather than copy them, so the options must
    // outlive the array.
    const std::pair<const char*, const std::string&> folders[] = {{"data folder", options.DataFolder},
                                                                  {"cache folder", options.CacheFolder},
                                                                  {"logs' folder", options.StateFolder},
                                                                  {"window's folder", options.ConfigFolder}};
    // Both directions are tested for each pair of folders. With content in /opt/shop/content, a
    // data folder of /opt/shop/content/save fails the first test, and one of /opt/shop fails the
    // second, since deleting it would take the content along.
    for (const std::string& content : Resources::Folders())
        for (const auto& [what, folder] : folders) {
            if (Directory::IsWithin(folder, content))
                throw ArgumentError("The {} {} is inside the game's content in {}: choose a folder outside it", what,
                                    folder, content);
            if (Directory::IsWithin(content, folder))
                throw ArgumentError("The {} {} holds the game's content in {}: choose a folder of its own", what,
                                    folder, content);
        }
}

}

std::optional<std::pair<int, int>> Options::TryParseSize(const std::string& text)
{
    // Only a small x separates the sides: 1280x720 gives two parts, while 1280x720x2 gives three
    // and is refused by the count below.
    const std::vector<std::string> sides = Strings::Split(text, 'x');
    const auto isSide = [](const std::string& side) {
        // A side that is no number becomes 0, which lies under SmallestSide, so the one range test
        // refuses it as well.
        const int pixels = TryParseInt(side).value_or(0);
        return pixels >= SmallestSide && pixels <= LargestSide;
    };
    if (sides.size() != 2 || !std::ranges::all_of(sides, isSide))
        return std::nullopt;
    // Both sides have been through TryParseInt above, so reading them again here does not meet a
    // text that is no number.
    return std::pair{ParseInt(sides[0]), ParseInt(sides[1])};
}

std::pair<int, int> Options::ParseSize(const std::string& text)
{
    // The rules stay in TryParseSize; this one only turns its none into an error for the command
    // line.
    if (const auto size = TryParseSize(text))
        return *size;
    throw ArgumentError("--size takes WIDTHxHEIGHT, each from {} to {}, not \"{}\"", SmallestSide, LargestSide, text);
}

std::array<float, 5> Options::ParseAutoPlaySettings(const std::string& text)
{
    const std::vector<std::string> values = Strings::Split(text, ',');
    std::array<float, 5> numbers{};
    // Starts as the check of the count, and the loop runs only while it holds, so values[i] is
    // never read past the end of a shorter list.
    bool sound = values.size() == numbers.size();
    for (std::size_t i = 0; sound && i < numbers.size(); ++i) {
        // Trimming lets spaces follow the commas, as in "0.5, 2, 0, 0, 0".
        const auto number = TryParseFloat(Strings::Trim(values[i]));
        // The first two are pauses, the others chances.
        sound = number && std::isfinite(*number) && *number >= 0 && (i < 2 || *number <= 1);
        // The 0 for an unreadable number never reaches the caller, as the loop then stops and the
        // error is thrown. For 0.5,2,0,0,1.5 the 2 passes, being a pause at index 1, but the 1.5
        // at index 4 is a chance above 1 and fails.
        numbers[i] = number.value_or(0);
    }
    if (!sound)
        throw ArgumentError("--auto-play-settings takes ACTION,COMMAND,MOVE,BUY,SWITCH: two pauses in seconds and "
                            "three chances from 0 to 1, such as 0.5,2,0,0,0, not \"{}\"",
                            text);
    return numbers;
}

std::optional<Options> Options::Parse(int count, const char* const* arguments, const std::string& title)
{
    // The lower-case title names the program in the help and the game's folder below each XDG
    // folder, so changing the title moves where the save is looked for.
    const std::string name = Strings::ToLower(title);
    Options options;
    // Taken as plain text and read after the parsing, so that their errors come from the checks
    // here; none still means that the option was absent.
    std::optional<std::string> size, clock, seed;
    CLI::App parser(fmt::format("{} {}", title, QOXA_VERSION), name);
    // Must come before the options are added, since CLI11 copies these defaults into each option
    // as it is created. A repeated option then takes its last value: --size 800x600 --size
    // 1024x768 gives 1024x768.
    parser.option_defaults()->take_last();
    parser
        .add_option("--data-dir", options.DataFolder,
                    "The save and the preferences; default $XDG_DATA_HOME/" + name + ", the logs in $XDG_STATE_HOME/" +
                        name + " and the window's state in $XDG_CONFIG_HOME/" + name + ", or all three in DIR")
        ->type_name("DIR");
    parser
        .add_option("--cache-dir", options.CacheFolder,
                    "What the game can make again; default $XDG_CACHE_HOME/" + name + ", or DIR/cache with --data-dir")
        ->type_name("DIR");
    parser
        .add_option("--size", size, "The window's size; by default the last one, or 1280x720 times the display's scale")
        ->type_name("WxH");
    parser
        .add_option("--scale", options.Scale,
                    fmt::format("What the window's first size is multiplied by, from {} to {}; by default the "
                                "display's scale (GDK_SCALE, Xft.dpi or its dots per inch against 96)",
                                SmallestWindowScale, LargestWindowScale))
        ->type_name("FACTOR");
    parser.add_option("--backend", options.BackendUrl, "Where the servers are; without it the game is offline")
        ->type_name("URL");
    parser.add_flag("--headless", options.Headless, "No window and no sound");
    parser.add_option("--script", options.Script, "Play a script on a virtual clock; - is the standard input")
        ->type_name("FILE");
    parser.add_option("--scene", options.Scene, "Start in another scene of content/scenes")->type_name("NAME");
    parser.add_option("--clock", clock, "Where the clock starts, in UTC")->type_name("ISO-DATE");
    parser.add_option("--seed", seed, "Where the randomness starts")->type_name("N");
    parser.add_flag("--strict", options.Strict, "Fail at the first escaped error, failed binding or missing asset");
    parser.add_flag("--verbose", options.Verbose, "Print the whole log, not only warnings and errors");
    parser.add_flag("--frame-times", options.FrameTimes,
                    "Print every 150 frames where a frame's processor time went, by part; each part of the drawing "
                    "then waits for the driver");
    parser.add_flag("--dev", options.DeveloperTools, "Offer the developer windows, as a debug build does");
    parser
        .add_option("--auto-play", options.AutoPlay,
                    "Let the automatic player play so many game seconds on a virtual clock, then quit")
        ->type_name("SECONDS");
    parser
        .add_option("--auto-play-settings", options.AutoPlaySettings,
                    "The automatic player's pauses and chances; default 0.5,2,0,0,0")
        ->type_name("ACTION,COMMAND,MOVE,BUY,SWITCH");
    parser.set_version_flag("--version", name + " " + QOXA_VERSION);
    try {
        // CLI11 reports the help and the version by throwing, and both types derive from
        // ParseError. Their handlers must stay ahead of the general one, which would otherwise
        // turn them into errors.
        parser.parse(count, arguments);
    } catch (const CLI::CallForHelp&) {
        // Asking for help is not an error: the help is the answer. The paths are the ones that this command line
        // would use.
        const auto folder = [&](const auto& choose) {
            // Each folder is resolved on its own, so a missing home folder puts the error's text
            // in that folder's place and the rest of the help still appears.
            try {
                return choose();
            } catch (const ArgumentError& error) {
                return std::string(error.what());
            }
        };
        // The results go into locals and the checks further down do not run, so the help is
        // printed even beside a value that a run would refuse.
        const std::string data = folder([&] { return DataFolderOf(options, name); });
        const std::string cache = folder([&] { return CacheFolderOf(options, name); });
        const std::string state = folder([&] { return StateFolderOf(options, name); });
        const std::string config = folder([&] { return ConfigFolderOf(options, name); });
        std::cout << parser.help() << '\n' << PathsText(data, cache, state, config) << '\n';
        return std::nullopt;
    } catch (const CLI::CallForVersion&) {
        // Likewise the version.
        std::cout << parser.version() << '\n';
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw ArgumentError("{} (try --help)", error.what());
    }

    // An empty folder, script, scene or address would stand for the usual one, which the command line did not ask for.
    const std::tuple<const char*, const char*, const std::string&> texts[] = {
        {"--data-dir", "a folder", options.DataFolder},
        {"--cache-dir", "a folder", options.CacheFolder},
        {"--script", "a file or -", options.Script},
        {"--scene", "a scene's name", options.Scene},
        {"--backend", "an address", options.BackendUrl}};
    // The count tells an option given as empty from one left out, as both leave an empty string.
    // This has to come before the folders are settled, where empty selects the default.
    for (const auto& [option, what, value] : texts)
        if (parser.count(option) > 0 && Strings::Trim(value).empty())
            throw ArgumentError("{} takes {}, not an empty text", option, what);
    if (seed) {
        const auto number = TryParseLong(*seed);
        if (!number)
            throw ArgumentError("--seed takes a whole number from {} to {}, not \"{}\"",
                                std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), *seed);
        options.Seed = number;
    }
    // Only the check matters here and the numbers are dropped, because the options keep the text;
    // a bad one fails before the game starts.
    if (!options.AutoPlaySettings.empty())
        ParseAutoPlaySettings(options.AutoPlaySettings);
    // NaN is not less than 0, so the test for a finite number is what refuses it.
    if (!std::isfinite(options.AutoPlay) || options.AutoPlay < 0)
        throw ArgumentError("--auto-play takes a number of game seconds, 0 or more, not {}", options.AutoPlay);
    if (options.Scale && !(std::isfinite(*options.Scale) && *options.Scale >= SmallestWindowScale &&
                           *options.Scale <= LargestWindowScale))
        throw ArgumentError("--scale takes a factor from {} to {}, such as 1.5, not {}", SmallestWindowScale,
                            LargestWindowScale, *options.Scale);
    if (size)
        std::tie(options.Width, options.Height) = ParseSize(*size);
    // Width and Height hold 1280 and 720 even without --size, so this flag alone tells a size that
    // was asked for from the default, including --size 1280x720.
    options.SizeChosen = size.has_value();
    if (clock)
        options.Clock = ParseClock(*clock);
    const std::string& url = options.BackendUrl;
    if (!url.empty() && !(Uri::TryParse(url) && (url.starts_with("http://") || url.starts_with("https://"))))
        throw ArgumentError("--backend takes an http or https address, not \"{}\"", url);
    // The data folder is settled last, because the other three take a filled DataFolder for one
    // that the player chose. Were it stored first, a plain run would put its cache in the data
    // folder's "cache" instead of below XDG_CACHE_HOME.
    options.CacheFolder = CacheFolderOf(options, name);
    options.StateFolder = StateFolderOf(options, name);
    options.ConfigFolder = ConfigFolderOf(options, name);
    options.DataFolder = DataFolderOf(options, name);
    // Needs all four folders in their final form, defaults included, since a default can overlap
    // the content too.
    RefuseSharedFolders(options);
    return options;
}
