/*
 * Keeps a list that sources join when constructed and leave when destroyed, and hands out a sorted
 * copy: highest Depth first, equal depths in order of registration.
 */
#include "engine/script/ScriptTargets.h"

#include <algorithm>

namespace {

std::vector<ScriptTargetSource*>& Sources()
{
    static std::vector<ScriptTargetSource*> sources;
    return sources;
}

}

ScriptTargetSource::ScriptTargetSource()
{
    Sources().push_back(this);
}
ScriptTargetSource::~ScriptTargetSource()
{
    std::erase(Sources(), this);
}

std::vector<ScriptTargetSource*> ScriptTargetSource::All()
{
    std::vector<ScriptTargetSource*> sources = Sources();
    std::ranges::stable_sort(sources, std::greater(), &ScriptTargetSource::Depth);
    return sources;
}
