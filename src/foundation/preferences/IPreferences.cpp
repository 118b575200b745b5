/*
 * Builds the typed forms of a preference on two calls that each store supplies: the getters here
 * read through FindString and the setters write through SetString. A store that overrides only the
 * text calls therefore gets numbers, dates, tables, lists and sets as well. The getters differ in
 * what a malformed text gives, so the choice between the default and an empty result is made in
 * each one.
 */
#include "foundation/preferences/IPreferences.h"

#include "foundation/diagnostics/CrashTrail.h"
#include "runtime/Log.h"
#include "runtime/text/Format.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Vessa::IO {

std::string IPreferences::GetString(const std::string& key, std::string defaultValue) const
{
    return FindString(key).Or(std::move(defaultValue));
}

int IPreferences::GetInt(const std::string& key, int defaultValue) const
{
    const auto text = FindString(key);
    // With a default of 5, a missing key gives 5, a stored "12" gives 12 and a stored "abc" gives
    // 0.
    return text ? TryParseInt(*text).value_or(0) : defaultValue;
}

float IPreferences::GetFloat(const std::string& key, float defaultValue) const
{
    const auto text = FindString(key);
    return text ? TryParseFloat(*text).value_or(0) : defaultValue;
}

std::optional<DateTime> IPreferences::GetDateTime(const std::string& key, std::optional<DateTime> defaultValue) const
{
    const auto date = DateTime::TryParse(GetString(key));
    // Unlike the numbers, a stored text that does not parse as a date gives the default.
    return date ? date : defaultValue;
}

Json IPreferences::GetHashtable(const std::string& key, Json defaultValue) const
{
    const auto text = FindString(key);
    if (!text)
        return defaultValue;
    // A blank text counts as a stored nothing and gives null. It must not reach the parser, where
    // a failure would give the default and log an exception.
    if (Strings::Trim(*text).empty())
        return {};
    try {
        Json value = Json::Parse(*text);
        return value.IsTable() ? std::move(value) : Json();
    } catch (const Error& error) {
        Diagnostics::CrashTrail::BreadCrumb(Format("GetHashtable:{0}", key));
        Log::Exception(error);
        return defaultValue;
    }
}

Json IPreferences::GetArrayList(const std::string& key, Json defaultValue) const
{
    return GetJson(key, Json::Kind::List, std::move(defaultValue));
}

IPreferences::StringSet IPreferences::GetHashSet(const std::string& key, StringSet defaultValue) const
{
    const Json list = GetArrayList(key);
    // The list is read without a default, so a missing key, broken JSON and a value of another
    // kind all arrive as null and give the default. A stored empty list is not null and gives an
    // empty set.
    if (list.IsNull())
        return defaultValue;
    StringSet set;
    for (const Json& item : list.Items())
        set.insert(item.ToString());
    return set;
}

void IPreferences::SetInt(const std::string& key, int value)
{
    SetString(key, std::to_string(value));
}

void IPreferences::SetFloat(const std::string& key, float value)
{
    SetString(key, ToRoundTripText(value));
}

void IPreferences::SetDateTime(const std::string& key, std::optional<DateTime> value)
{
    if (value)
        SetString(key, value->ToString("yyyy-MM-dd HH:mm:ss"));
}

void IPreferences::SetHashSet(const std::string& key, const StringSet& value)
{
    SetJson(key, Json::ListOf(value));
}

Json IPreferences::GetJson(const std::string& key, Json::Kind kind, Json defaultValue) const
{
    const auto text = FindString(key);
    if (!text)
        return defaultValue;
    auto value = Json::TryParse(*text);
    // Broken JSON gives null here without a breadcrumb or the default, unlike in GetHashtable.
    return value && value->GetKind() == kind ? std::move(*value) : Json();
}

void IPreferences::SetJson(const std::string& key, const Json& value)
{
    // Writing null leaves the earlier value in place; removing an entry takes DeleteKey.
    if (!value.IsNull())
        SetString(key, value.Serialize());
}

}
