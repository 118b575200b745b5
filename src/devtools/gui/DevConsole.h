#pragma once

#include "devtools/gui/DevScriptlet.h"

#include <functional>
#include <optional>

/// Turns the argument words of a command into output lines; none adds no output.
using TheCommand = std::function<std::optional<std::vector<std::string>>(const std::vector<std::string>& _args)>;

struct EachCommand {
    /// Trimmed and in lower case.
    std::string name;
    std::string description;
    TheCommand callback;
};

/// A developer window in which a line is typed and run as a command. "help" and "clear" are always there; other
/// components add theirs, directly or through an ExtendCommand beside the console.
class DevConsole : public DevScriptlet {
public:
    static constexpr const char* INPUTTEXT = "CommandInputArea";

    int maxHistory = 3;
    int maxOutput = 100;

    /// False when a command of that very name exists.
    bool AddCommand(const std::string& _name, const std::string& _description, TheCommand _callback);
    /// False when there is none of that very name.
    bool DelCommand(const std::string& _name);
    void HandleDebugGUI() override;

    /// The line as typed and Return pressed: run at the end of the frame.
    void Submit(const std::string& line);
    const std::vector<std::string>& Output() const { return output; }
    const std::vector<std::string>& History() const { return history; }
    const std::vector<EachCommand>& Commands() const { return magicBook; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLateFrame() override;
    void PreloadCommand();
    void CommandInputed(const std::string& _cmd);
    std::optional<std::vector<std::string>> Eval(const std::string& _cmd);
    std::vector<std::string> ListCommand(const std::vector<std::string>& _args) const;
    std::optional<std::vector<std::string>> ClearOutput(const std::vector<std::string>& _args);

    std::string commandInput;
    bool runCommand = false;
    std::vector<std::string> history;
    std::vector<std::string> output;
    std::vector<EachCommand> magicBook;
};

/// Adds commands to the console on the same scene object.
class ExtendCommand : public Component {
public:
    bool AddCommand(const std::string& _name, const std::string& _description, TheCommand _callback);
    bool DelCommand(const std::string& _name);
};
