#pragma once

#include "runtime/formats/Json.h"

namespace Vessa::WebService {

/// The settings that came with the last check for update that had any. They live in the preferences, which the main
/// thread reads when they are first asked for: until then every key is absent. Any thread may ask.
class BundleUpdateServiceConfiguration {
public:
    static constexpr auto PrefKey = "bus_configs";

    static BundleUpdateServiceConfiguration* Instance();

    /// A table; null when none has ever come, or while the stored one is still to be read.
    Json Data() const;
    /// Replaces the whole table, and stores it.
    void SetData(const Json& table);
    /// A server's answer to the check: its table of settings, when it is one, replaces the held one.
    void TakeAnswer(const Json& configs);
    /// Whether a server has answered the check in this launch; otherwise the table is the stored one of an earlier
    /// launch, or none.
    bool IsFromServer() const;

    std::optional<Json> TryGetValue(const std::string& key) const;
    Json GetValue(const std::string& key, Json defaultValue = {}) const;

    /// Reads the stored table on the main thread, in a later turn of its queue.
    void Load() const;
    /// Stores the table, read first when there is none yet, on the main thread in a later turn of its queue.
    void Save() const;
};

}
