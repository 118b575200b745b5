#pragma once

#include "runtime/formats/Json.h"

/// One table of the remote configuration. Each `Read` leaves its field alone when the key is missing.
class ConfigTable {
public:
    /// Empty when the configuration has no table of that name.
    static ConfigTable Named(const std::string& name);

    explicit ConfigTable(Json table) : _table(std::move(table)) {}

    explicit operator bool() const { return _table.IsTable(); }
    const Json& AsJson() const { return _table; }
    bool Has(std::string_view key) const { return _table.Contains(key); }
    /// The text form of any value; empty for a missing key.
    std::string Text(std::string_view key) const { return _table[key].ToString(); }
    /// Whether "enabled" is true. Throws when it is no truth value.
    bool IsEnabled() const { return Has("enabled") && _table["enabled"].AsBool(); }
    /// Whether the value's text is that of true.
    bool SaysTrue(std::string_view key) const;

    /// Throws when the value is no truth value.
    void Read(std::string_view key, bool& field) const;
    void Read(std::string_view key, std::string& field) const;
    /// A value that does not parse changes nothing.
    void Read(std::string_view key, int& field) const;
    void Read(std::string_view key, float& field) const;

    /// The parts between commas.
    std::vector<std::string> Texts(std::string_view key) const;
    /// Throws when a part is no number.
    std::vector<int> Numbers(std::string_view key) const;

private:
    Json _table;
};
