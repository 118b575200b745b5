#pragma once

#include "runtime/formats/Json.h"
#include "runtime/time/DateTime.h"

#include <optional>
#include <set>

namespace Vessa::IO {

/// Texts by key, and the forms in which other values are kept as texts. A hashtable is a JSON table and an array
/// list a JSON list; the null Json stands for none.
class IPreferences {
public:
    using StringSet = std::set<std::string>;

    virtual ~IPreferences() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    /// Absent for a missing key, and for a text that was stored absent.
    virtual OptionalText FindString(const std::string& key) const = 0;
    virtual void SetString(const std::string& key, const OptionalText& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Save() {}
    virtual void Close() {}

    std::string GetString(const std::string& key, std::string defaultValue = {}) const;
    /// A stored text that is no number reads as 0.
    virtual int GetInt(const std::string& key, int defaultValue = 0) const;
    virtual float GetFloat(const std::string& key, float defaultValue = 0) const;
    /// True only for a stored 1.
    bool GetBool(const std::string& key) const { return GetInt(key) == 1; }
    std::optional<DateTime> GetDateTime(const std::string& key, std::optional<DateTime> defaultValue = {}) const;
    /// The default is for a missing key; a stored value of another kind gives null. A text that is no JSON gives the
    /// default too, and leaves a breadcrumb.
    Json GetHashtable(const std::string& key, Json defaultValue = {}) const;
    Json GetArrayList(const std::string& key, Json defaultValue = {}) const;
    StringSet GetHashSet(const std::string& key, StringSet defaultValue = {}) const;

    virtual void SetInt(const std::string& key, int value);
    virtual void SetFloat(const std::string& key, float value);
    void SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }
    /// Setting none writes nothing, so an earlier value stays. Dates keep whole seconds.
    virtual void SetDateTime(const std::string& key, std::optional<DateTime> value);
    void SetHashtable(const std::string& key, const Json& value) { SetJson(key, value); }
    void SetArrayList(const std::string& key, const Json& value) { SetJson(key, value); }
    void SetHashSet(const std::string& key, const StringSet& value);

private:
    Json GetJson(const std::string& key, Json::Kind kind, Json defaultValue) const;
    void SetJson(const std::string& key, const Json& value);
};

}
