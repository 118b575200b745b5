#include "kits/binding/Command.h"

void Command::Execute(const Value& parameter) const
{
    // A copy, since the action may replace this very command.
    if (const Action action = _action)
        action(parameter);
}

Command::Action Command::IgnoreArgument(std::function<void()> action)
{
    return [action = std::move(action)](const Value&) { action(); };
}
