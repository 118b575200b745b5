/*
 * Keeps a map of cookies as one text under a single preferences key. Each static operation takes
 * the lock and loads the whole map afresh; `Set` and `Del` then write all of it back.
 */
#include "net/HttpCookie.h"

#include "foundation/preferences/Preferences.h"
#include "net/WWWTranscoder.h"
#include "runtime/Log.h"
#include "runtime/text/Strings.h"

#include <mutex>

namespace Vessa::Net {
namespace {
constexpr auto PreferenceKey = "COOKIEDATA";
// Not recursive: `Load` and `Save` leave locking to their callers, which must not call one another
// while holding it.
std::mutex storeMutex;
}

void HttpCookie::Unserialize(std::string_view data)
{
    // Cuts at the first "=", so "b=x=y" gives b the value "x=y". A repeated name keeps its last
    // value.
    for (const std::string& piece : Strings::SplitAny(data, "; "))
        if (const std::size_t equals = piece.find('='); equals != 0 && equals != std::string::npos)
            _entries[WWWTranscoder::URLDecode(piece.substr(0, equals))] =
                WWWTranscoder::URLDecode(piece.substr(equals + 1));
}

std::string HttpCookie::Serialize() const
{
    std::vector<std::string> pieces;
    for (const auto& [name, value] : _entries)
        pieces.push_back(WWWTranscoder::URLEncode(name) + "=" + WWWTranscoder::URLEncode(value));
    return Strings::Join("; ", pieces);
}

HttpCookie HttpCookie::Load()
{
    HttpCookie cookies;
    cookies.Unserialize(IO::Preferences::Instance()->GetString(PreferenceKey));
    return cookies;
}

void HttpCookie::Save() const
{
    IO::Preferences::Instance()->SetString(PreferenceKey, Serialize());
    IO::Preferences::Instance()->Save();
}

OptionalText HttpCookie::Get(const std::string& key)
{
    std::lock_guard lock(storeMutex);
    const HttpCookie cookies = Load();
    return cookies._entries.contains(key) ? OptionalText(cookies._entries.at(key)) : OptionalText();
}

void HttpCookie::Set(const std::string& key, std::string value)
{
    // Held from load to save; otherwise two concurrent calls could each write back a map lacking
    // the other's change.
    std::lock_guard lock(storeMutex);
    HttpCookie cookies = Load();
    cookies._entries[key] = std::move(value);
    cookies.Save();
}

void HttpCookie::Del(const std::string& key)
{
    std::lock_guard lock(storeMutex);
    HttpCookie cookies = Load();
    cookies._entries.erase(key);
    cookies.Save();
}

std::string HttpCookie::ToSerializedString()
{
    try {
        // Scoped to the try block, so the lock is released before the warning is logged.
        std::lock_guard lock(storeMutex);
        return Load().Serialize();
    } catch (const std::exception& error) {
        Log::Warning("The cookies cannot be read: {}", error.what());
        return {};
    }
}

}
