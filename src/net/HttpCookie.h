#pragma once

#include "runtime/OptionalText.h"
#include "runtime/OrderedMap.h"

namespace Vessa::Net {

/// Cookies by name. The static functions work on those kept in the preferences, from any thread.
class HttpCookie {
public:
    /// Adds the entries of a stored text. A piece without a name or without "=" is skipped.
    void Unserialize(std::string_view data);
    std::string Serialize() const;

    /// These three throw while there is no preferences store.
    static OptionalText Get(const std::string& key);
    static void Set(const std::string& key, std::string value);
    static void Del(const std::string& key);

    /// Empty while there is no preferences store.
    static std::string ToSerializedString();

private:
    static HttpCookie Load();
    void Save() const;

    OrderedMap<std::string, std::string> _entries;
};

}
