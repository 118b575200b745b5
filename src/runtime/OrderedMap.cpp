#include "runtime/OrderedMap.h"

#include <algorithm>

namespace {
std::string Folded(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char letter) { return std::tolower(letter); });
    return text;
}
}

std::size_t CaseBlindHash::operator()(const std::string& key) const
{
    return std::hash<std::string>()(Folded(key));
}

bool CaseBlindEqual::operator()(const std::string& a, const std::string& b) const
{
    return Folded(a) == Folded(b);
}
