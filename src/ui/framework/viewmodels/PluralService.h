#pragma once

#include <string>

namespace PluralService {

/// The plural of a currency's name, in lower case, unless the count is 1. Other words are never changed.
std::string Plural(std::string word, int count);

}
