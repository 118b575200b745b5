#include "net/download/HttpDownloadTargetList.h"

namespace Vessa::Net {

void HttpDownloadTargetList::Add(const HttpDownloadTarget& target)
{
    if (!target.Source.empty())
        _bySource.Add(target.Source, target);
    if (!target.Destination.empty())
        _byDestination.Add(target.Destination, target);
}

bool HttpDownloadTargetList::Contains(const HttpDownloadTarget& target) const
{
    return ContainsSource(target.Source) && GetBySource(target.Source) == target &&
           ContainsDestination(target.Destination);
}

bool HttpDownloadTargetList::Remove(const HttpDownloadTarget& target)
{
    if (!Contains(target))
        return false;
    const auto [source, destination] = target;
    _bySource.erase(source);
    _byDestination.erase(destination);
    return true;
}

}
