#pragma once

#include "data/user/UserQuest.h"

#include <string>
#include <unordered_map>

namespace Korrin::Services::QuestInternal {

/// Finished, rewarded or outdated: every other state is a running quest.
inline bool IsClosedState(const std::string& state)
{
    return state == DB::UserQuest::Finished || state == DB::UserQuest::Rewarded || state == DB::UserQuest::Outdated;
}

template <class K, class V> V FindOr(const std::unordered_map<K, V>& map, const K& key)
{
    const auto found = map.find(key);
    return found == map.end() ? V() : found->second;
}

}
