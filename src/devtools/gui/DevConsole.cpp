/*
 * Runs typed lines as commands and shows what they return. Return in the input field, or a call to
 * Submit, only sets a flag; OnLateFrame then trims the line and hands it to CommandInputed, which
 * echoes it, and Eval finds the command and calls it. Commands sit in one list, which is refilled
 * with the built-in ones on every enable. ExtendCommand passes its calls on to the console on the
 * same object.
 */
#include "devtools/gui/DevConsole.h"

#include "devtools/gui/DevGui.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

#include <imgui.h>
#include <imgui_stdlib.h>

namespace {

// Drops entries from the front, where the oldest are: with 105 lines and a limit of 100, the first
// 5 go. A negative limit counts as 0 and empties the list.
template <class T> void KeepNewest(std::vector<T>& list, int most)
{
    const auto limit = static_cast<size_t>(std::max(most, 0));
    if (list.size() > limit)
        list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(limit));
}

}

bool DevConsole::AddCommand(const std::string& _name, const std::string& _description, TheCommand _callback)
{
    if (std::ranges::any_of(magicBook, [&](const EachCommand& command) { return command.name == _name; })) {
        Log::Warning("DevConsole : command [{}] already existed.", _name);
        return false;
    }
    // The name is stored in lower case because Eval lowers the typed word before it compares.
    magicBook.push_back({Strings::ToLower(Strings::Trim(_name)), _description, std::move(_callback)});
    return true;
}

bool DevConsole::DelCommand(const std::string& _name)
{
    return std::erase_if(magicBook, [&](const EachCommand& command) { return command.name == _name; }) > 0;
}

// The list starts empty so that "help" and "clear" are not refused as duplicates on a second
// enable. Commands that others added before this point are dropped with it.
void DevConsole::OnEnable()
{
    DevScriptlet::OnEnable();
    magicBook.clear();
    PreloadCommand();
}

void DevConsole::OnDisable()
{
    DevScriptlet::OnDisable();
    ClearOutput({});
}

void DevConsole::PreloadCommand()
{
    AddCommand("help", "list all command registe.",
               [this](const std::vector<std::string>& arguments) { return std::optional(ListCommand(arguments)); });
    AddCommand("clear", "clear console result.",
               [this](const std::vector<std::string>& arguments) { return ClearOutput(arguments); });
}

// Also removes the echo of "clear" itself, which CommandInputed has already added. Returning no
// lines then leaves the window blank.
std::optional<std::vector<std::string>> DevConsole::ClearOutput(const std::vector<std::string>&)
{
    history.clear();
    output.clear();
    return std::nullopt;
}

std::vector<std::string> DevConsole::ListCommand(const std::vector<std::string>&) const
{
    const std::string rule(27, '=');
    std::vector<std::string> lines{rule};
    for (const EachCommand& command : magicBook)
        lines.push_back(fmt::format("[{}] = {}", command.name, command.description));
    lines.push_back(rule);
    return lines;
}

void DevConsole::HandleDebugGUI()
{
    ImGui::SetNextItemWidth(-1);
    // An empty line shows what it is for, and is known by that.
    constexpr const char* hint = "Command";
    const bool entered =
        ImGui::InputTextWithHint("##CommandInputArea", hint, &commandInput, ImGuiInputTextFlags_EnterReturnsTrue);
    DevGui::NoteItem(commandInput.empty() ? hint : commandInput);
    if (entered) {
        runCommand = true;
        // The offset -1 means the item just drawn, so the input field keeps the keyboard after
        // Return and the next command can be typed at once.
        ImGui::SetKeyboardFocusHere(-1);
    }
    ImGui::BeginChild("ConsoleOutput", {0, 0}, false, ImGuiWindowFlags_HorizontalScrollbar);
    // Drawn from the back, so the newest line stands at the top and needs no scrolling.
    for (auto line = output.rbegin(); line != output.rend(); ++line)
        ImGui::TextUnformatted(line->c_str());
    ImGui::EndChild();
}

void DevConsole::Submit(const std::string& line)
{
    commandInput = line;
    runCommand = true;
}

// The lists are trimmed before the command runs, so a long answer stays whole until the next
// frame's trim. The flag is taken down as it is read, so one Return runs one command.
void DevConsole::OnLateFrame()
{
    KeepNewest(history, maxHistory);
    KeepNewest(output, maxOutput);
    if (!std::exchange(runCommand, false))
        return;
    CommandInputed(Strings::Trim(commandInput));
    commandInput.clear();
}

void DevConsole::CommandInputed(const std::string& _cmd)
{
    if (_cmd.empty())
        return;
    history.push_back(_cmd);
    output.push_back("> " + _cmd);
    if (const auto lines = Eval(_cmd))
        output.insert(output.end(), lines->begin(), lines->end());
}

std::optional<std::vector<std::string>> DevConsole::Eval(const std::string& _cmd)
{
    // The first space parts the name from its arguments: "TimeScale 2" gives the word "timescale"
    // and the rest "2". Without a space the whole line is the name and the rest is empty.
    const size_t space = _cmd.find(' ');
    const std::string word = Strings::ToLower(_cmd.substr(0, space));
    const std::string rest = space == std::string::npos ? "" : Strings::Trim(_cmd.substr(space));
    const std::vector<std::string> arguments = Strings::Split(rest, ' ');
    const auto command = std::ranges::find(magicBook, word, &EachCommand::name);
    if (command == magicBook.end())
        return std::vector<std::string>{R"(Undefined Command, please type "help" for more information.)"};
    // A command may add or remove commands, so it runs from a copy.
    const TheCommand callback = command->callback;
    return callback(arguments);
}

bool ExtendCommand::AddCommand(const std::string& _name, const std::string& _description, TheCommand _callback)
{
    // The console is looked up on every call, so none has to exist when this component is made;
    // without one the answer is false.
    const Handle<DevConsole> console = GetComponent<DevConsole>();
    return console && console->AddCommand(_name, _description, std::move(_callback));
}

bool ExtendCommand::DelCommand(const std::string& _name)
{
    const Handle<DevConsole> console = GetComponent<DevConsole>();
    return console && console->DelCommand(_name);
}

DESCRIBE(DevConsole)
{
    Base<DevScriptlet>();
    // Only the two limits are described as fields; the commands and the text are built up while
    // running.
    FIELDS(maxHistory, maxOutput);
}

DESCRIBE(ExtendCommand)
{
    Base<Component>();
}
