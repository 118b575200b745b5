/*
 * Starts the player's own programs and learns whether an address could be opened. OpenUrl and
 * ShowNotice build a command for Start, which announces it on HandedOver and then spawns it;
 * ComposeEmail goes through OpenUrl. When the opener of an address fails, NotOpened is raised by
 * way of the main thread.
 */
#include "device/Desktop.h"

#include "engine/Application.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/formats/Encodings.h"
#include "runtime/text/Strings.h"

#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

/// From any thread.
void TellNotOpened(std::string url)
{
    MainThread::Post([url = std::move(url)] { Desktop::NotOpened().Raise(url); });
}

/// `opened`, when given, is the address that the command opens, told back when it could not.
void Start(std::vector<std::string> command, std::optional<std::string> opened = std::nullopt)
{
    Desktop::HandedOver().Raise(command);
    if (Application::Settings().Headless || Application::Settings().Scripted) {
        if (opened)
            TellNotOpened(std::move(*opened));
        return;
    }

    std::vector<char*> arguments;
    for (auto& argument : command)
        arguments.push_back(argument.data());
    // The argument list must end with a null pointer. The others point into the strings of the
    // command, which must stay unchanged until the spawn.
    arguments.push_back(nullptr);

    // A browser outlives the game, and must not inherit the lock on the data folder.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Closes descriptors from 3 up in the child; input, output and error stay open.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = 0;
    const int failure = posix_spawnp(&child, arguments.front(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    if (failure) {
        Log::Warning("Cannot start {}: {}", command.front(), std::generic_category().message(failure));
        if (opened)
            TellNotOpened(std::move(*opened));
        return;
    }
    // The opener hands the address on and ends; it fails when there is nothing to hand it to.
    std::thread([child, opened = std::move(opened)]() mutable {
        // Waiting reaps the child, which would otherwise stay a zombie until the game ends; a
        // thread of its own keeps the caller from blocking.
        int status = 0;
        const bool ended = waitpid(child, &status, 0) == child;
        // An exit code other than 0 or an end by a signal counts as not opened; a failed wait
        // tells nothing.
        if (opened && ended && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            TellNotOpened(std::move(*opened));
    }).detach();
}

}

void Desktop::OpenUrl(const std::string& url)
{
    for (const char* scheme : {"http://", "https://", "mailto:"}) {
        if (Strings::StartsWithIgnoreCase(url, scheme))
            return Start({"xdg-open", url}, url);
    }
    Log::Warning("The address \"{}\" is not one to open", url);
}

void Desktop::ComposeEmail(const std::string& recipients, const std::string& subject, const std::string& body)
{
    // Encoding escapes the separators too: "a@b,c@d" becomes "a%40b%2Cc%40d", and the two
    // replacements restore it.
    const auto to = Strings::Replace(Strings::Replace(PercentEncoding::Encode(recipients), "%40", "@"), "%2C", ",");
    OpenUrl(fmt::format("mailto:{}?subject={}&body={}", to, PercentEncoding::Encode(subject),
                        PercentEncoding::Encode(body)));
}

void Desktop::ShowNotice(const std::string& title, const std::string& body, const std::string& icon)
{
    // The "--" ends the options, so a title that begins with a dash is still read as text.
    if (icon.empty())
        Start({"notify-send", "--", title, body});
    else
        Start({"notify-send", "--icon=" + icon, "--", title, body});
}

Signal<const std::vector<std::string>&>& Desktop::HandedOver()
{
    static auto& handedOver = *new Signal<const std::vector<std::string>&>;
    return handedOver;
}

Signal<const std::string&>& Desktop::NotOpened()
{
    static auto& notOpened = *new Signal<const std::string&>;
    return notOpened;
}
