#include "databuild/BuildLog.h"

namespace Korrin::CSVImporters {

bool BuildLog::Guard(const std::function<void()>& action, const std::string& heading, LogKind kind)
{
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        if (!heading.empty())
            Problem(kind, heading);
        Exception(error);
        return false;
    }
}

void BuildLog::Problem(LogKind kind, const std::string& text)
{
    ++_problemCount;
    Log::Write(kind, Placed(text));
}

std::string BuildLog::Placed(const std::string& text) const
{
    if (Reading.Line == 0)
        return text;
    if (Reading.Column.empty())
        return fmt::format("{}:{}: {}", Reading.File, Reading.Line, text);
    return fmt::format("{}:{}: column \"{}\": {}", Reading.File, Reading.Line, Reading.Column, text);
}

}
