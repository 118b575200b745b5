#pragma once

#include "runtime/OrderedMap.h"

namespace Vessa::Net {

struct HttpDownloadTarget {
    std::string Source;
    std::string Destination;

    bool operator==(const HttpDownloadTarget&) const = default;
};

/// Targets by source and by destination. An empty one is no key; a repeated or missing key throws KeyError.
class HttpDownloadTargetList {
public:
    void Add(const HttpDownloadTarget& target);
    bool Remove(const HttpDownloadTarget& target);

    /// Whether it is known both ways.
    bool Contains(const HttpDownloadTarget& target) const;
    bool ContainsSource(const std::string& source) const { return _bySource.contains(source); }
    bool ContainsDestination(const std::string& destination) const { return _byDestination.contains(destination); }
    const HttpDownloadTarget& GetBySource(const std::string& source) const { return _bySource.at(source); }
    const HttpDownloadTarget& GetByDestination(const std::string& destination) const
    {
        return _byDestination.at(destination);
    }

    int Count() const { return static_cast<int>(_bySource.size()); }
    std::vector<HttpDownloadTarget> ToList() const { return _bySource.Values(); }

private:
    OrderedMap<std::string, HttpDownloadTarget> _bySource;
    OrderedMap<std::string, HttpDownloadTarget> _byDestination;
};

}
