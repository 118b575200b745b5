#pragma once

#include "runtime/OrderedMap.h"

#include <deque>
#include <string>
#include <vector>

namespace Vessa::Net {

/// Where a file comes from and where it goes.
struct HttpDownloadTarget {
    std::string Source;
    std::string Destination;

    bool operator==(const HttpDownloadTarget&) const = default;
};

/// Targets found both by their address and by their path. A target without a path is found by its address only,
/// and one without an address by its path only.
class HttpDownloadTargetList {
public:
    /// Throws `KeyError` when the address or the path is listed already; nothing is added then.
    void Add(const HttpDownloadTarget& target);
    void Add(std::string source, std::string destination = {})
    {
        Add({.Source = std::move(source), .Destination = std::move(destination)});
    }
    bool Remove(const HttpDownloadTarget& target);
    bool Contains(const HttpDownloadTarget& target) const;

    bool ContainsSource(const std::string& source) const { return _bySource.contains(source); }
    bool ContainsDestination(const std::string& destination) const { return _byDestination.contains(destination); }
    /// Throw `KeyError` for an address or a path that is not listed.
    const HttpDownloadTarget& GetBySource(const std::string& source) const { return _bySource.at(source); }
    const HttpDownloadTarget& GetByDestination(const std::string& destination) const
    {
        return _byDestination.at(destination);
    }

    /// The targets that have an address, in the order they were added.
    std::size_t Count() const { return _bySource.size(); }
    std::vector<HttpDownloadTarget> ToList() const;
    std::deque<HttpDownloadTarget> ToQueue() const;

private:
    OrderedMap<std::string, HttpDownloadTarget> _bySource;
    OrderedMap<std::string, HttpDownloadTarget> _byDestination;
};

}
