#include "net/download/HttpDownloadTarget.h"

#include "runtime/Error.h"

namespace Vessa::Net {

void HttpDownloadTargetList::Add(const HttpDownloadTarget& target)
{
    if ((!target.Source.empty() && _bySource.contains(target.Source)) ||
        (!target.Destination.empty() && _byDestination.contains(target.Destination)))
        throw KeyError("An item with the same key has already been added.");
    if (!target.Source.empty())
        _bySource.Add(target.Source, target);
    if (!target.Destination.empty())
        _byDestination.Add(target.Destination, target);
}

bool HttpDownloadTargetList::Remove(const HttpDownloadTarget& target)
{
    if (!Contains(target))
        return false;
    _bySource.erase(target.Source);
    _byDestination.erase(target.Destination);
    return true;
}

bool HttpDownloadTargetList::Contains(const HttpDownloadTarget& target) const
{
    const auto listed = [&target](const auto& map, const std::string& key) {
        return key.empty() || (map.contains(key) && map.at(key) == target);
    };
    return (!target.Source.empty() || !target.Destination.empty()) && listed(_bySource, target.Source) &&
           listed(_byDestination, target.Destination);
}

std::vector<HttpDownloadTarget> HttpDownloadTargetList::ToList() const
{
    std::vector<HttpDownloadTarget> targets;
    targets.reserve(_bySource.size());
    for (const auto& [source, target] : _bySource)
        targets.push_back(target);
    return targets;
}

std::deque<HttpDownloadTarget> HttpDownloadTargetList::ToQueue() const
{
    const auto targets = ToList();
    return {targets.begin(), targets.end()};
}

}
