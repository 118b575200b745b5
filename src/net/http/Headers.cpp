/*
 * Keeps a list of values for each header name in one case-blind map, and trims names both when
 * storing and when looking up, so that padded and bare names meet in one entry.
 */
#include "net/http/Headers.h"

#include "runtime/text/Strings.h"

namespace Http {

void Headers::Add(std::string_view name, std::string_view value)
{
    _fields[Strings::Trim(name)].push_back(Strings::Trim(value));
}

void Headers::Set(std::string_view name, std::string_view value)
{
    _fields[Strings::Trim(name)] = {Strings::Trim(value)};
}

void Headers::Remove(std::string_view name)
{
    _fields.erase(Strings::Trim(name));
}

std::vector<std::string> Headers::All(std::string_view name) const
{
    return _fields.ValueOr(Strings::Trim(name));
}

std::string Headers::First(std::string_view name) const
{
    const auto values = All(name);
    return values.empty() ? "" : values.front();
}

std::string Headers::Last(std::string_view name) const
{
    const auto values = All(name);
    return values.empty() ? "" : values.back();
}

CaseBlindMap<std::string> Headers::LastValues() const
{
    CaseBlindMap<std::string> last;
    // `back()` needs a list that is not empty: `Add` and `Set` leave at least one value, and
    // `Remove` drops the whole entry.
    for (const auto& [name, values] : _fields)
        last.Add(name, values.back());
    return last;
}

}
