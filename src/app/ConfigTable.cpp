/*
 * Looks up a named table of the remote configuration and turns its loosely typed values into
 * fields, texts and numbers. Most conversions go through the value's text form.
 */
#include "app/ConfigTable.h"

#include "bundles/BundleUpdateServiceConfiguration.h"
#include "runtime/Collections.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

ConfigTable ConfigTable::Named(const std::string& name)
{
    return ConfigTable(Vessa::WebService::BundleUpdateServiceConfiguration::Instance()->GetValue(name));
}

bool ConfigTable::SaysTrue(std::string_view key) const
{
    return TryParseBool(Text(key)).value_or(false);
}

void ConfigTable::Read(std::string_view key, bool& field) const
{
    if (Has(key))
        field = _table[key].AsBool();
}

void ConfigTable::Read(std::string_view key, std::string& field) const
{
    if (Has(key))
        field = Text(key);
}

void ConfigTable::Read(std::string_view key, int& field) const
{
    // A missing key gives an empty text, which does not parse, so the field's own value is the
    // fallback.
    field = TryParseInt(Text(key)).value_or(field);
}

void ConfigTable::Read(std::string_view key, float& field) const
{
    field = static_cast<float>(TryParseDouble(Text(key)).value_or(field));
}

std::vector<std::string> ConfigTable::Texts(std::string_view key) const
{
    return Strings::Split(Text(key), ',', Strings::Empty::Remove);
}

std::vector<int> ConfigTable::Numbers(std::string_view key) const
{
    // Empty parts are gone by now: "3,,5" gives 3 and 5.
    return Mapped(Texts(key), ParseInt);
}
