/*
 * Looks a currency's name up in a fixed table of plurals.
 */
#include "ui/framework/viewmodels/PluralService.h"

#include "runtime/text/Strings.h"

#include <map>

std::string PluralService::Plural(std::string word, int count)
{
    static const std::map<std::string, std::string> plurals{{"gem", "gems"}, {"cash", "cash"}, {"ticket", "tickets"}};
    const auto found = plurals.find(Strings::ToLower(Strings::Trim(word)));
    // " Gem " with 2 gives "gems", but with 1 comes back untrimmed.
    return count == 1 || found == plurals.end() ? word : found->second;
}
