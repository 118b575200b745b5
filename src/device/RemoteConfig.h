#pragma once

#include "runtime/formats/Json.h"

#include <functional>

/// One remote setting. An unset or unfitting one reads as "", false and 0.
struct RemoteValue {
    std::string Text;

    /// "1", "true", "t", "yes", "y" and "on", in any case.
    bool AsBool() const;
    int64_t AsLong() const;
    double AsDouble() const;
};

/// Settings from the back end. What a fetch brings is read only after Activate. Each request is answered once, in a
/// later frame, and cycles may overlap. Main thread only.
class RemoteConfig {
public:
    enum class Status { Success, Failure, Pending };

    RemoteConfig() = delete;

    /// A table of what unset keys read as.
    static void SetDefaults(Json defaults, std::function<void()> done);
    /// Offline it answers Failure.
    static void Fetch(std::function<void(Status)> done);
    static void Activate(std::function<void()> done);

    /// Of the latest fetch: Pending while it is under way, as before the first.
    static Status LastFetchStatus();
    static RemoteValue Get(std::string_view key);
};
