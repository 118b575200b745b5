/*
 * Makes string keys match whatever their case; keys that compare equal here must also hash equal.
 */
#include "runtime/OrderedMap.h"

#include "runtime/text/Strings.h"

std::size_t CaseBlindHash::operator()(const std::string& key) const
{
    return std::hash<std::string>()(Strings::ToUpper(key));
}

bool CaseBlindEqual::operator()(const std::string& a, const std::string& b) const
{
    return Strings::EqualsIgnoreCase(a, b);
}
