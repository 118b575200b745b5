/*
 * Splits an absolute address with one regular expression, then checks its authority with a second.
 * The public constructor, TryParse and Resolve all take new addresses through this path, so their
 * parts are normalised alike. User information and fragments are matched but not stored.
 */
#include "runtime/formats/Uri.h"

#include "runtime/Error.h"
#include "runtime/formats/Encodings.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Regex.h"
#include "runtime/text/Strings.h"

namespace {

int DefaultPort(std::string_view scheme)
{
    return scheme == "http" ? 80 : scheme == "https" ? 443 : -1;
}

std::string Escaped(std::string_view text)
{
    std::string escaped;
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string_view character = text.substr(i, 1);
        const auto byte = static_cast<uint8_t>(text[i]);
        // The percent sign isn't listed, so existing escapes survive: "a b%20c" becomes
        // "a%20b%20c". That also lets Resolve parse an escaped path again without changing it.
        const bool unsafe = byte <= ' ' || byte >= 0x7f || Strings::Contains("\"<>\\^`{|}", character);
        escaped += unsafe ? PercentEncoding::Encode(character) : std::string(character);
    }
    return escaped;
}

}

Uri::Uri(std::string_view text)
{
    auto uri = TryParse(text);
    if (!uri)
        throw FormatError("Invalid URI: \"{}\" is not an absolute address", text);
    *this = std::move(*uri);
}

std::optional<Uri> Uri::TryParse(std::string_view text)
{
    // Never destroyed: a request that the exit leaves running may still parse an address.
    static const Regex& form = *new Regex(R"((?s)^([A-Za-z][A-Za-z0-9+.-]*)://([^/?#]*)([^?#]*)(\?[^#]*)?(?:#.*)?$)");
    const auto match = form.Find(Strings::Trim(text));
    if (!match)
        return std::nullopt;
    Uri uri;
    uri._scheme = Strings::ToLower(match->Groups.at(1));
    uri._path = match->Groups.at(3).empty() ? "/" : Escaped(match->Groups.at(3));
    uri._query = Escaped(match->Groups.at(4));
    // The scheme must be set by now, because ReadAuthority needs it for the default port and for
    // the empty host of a file address.
    return uri.ReadAuthority(match->Groups.at(2)) ? std::optional(uri) : std::nullopt;
}

bool Uri::ReadAuthority(std::string_view authority)
{
    // Never destroyed: a worker that the exit leaves running may still read an address.
    static const Regex& form = *new Regex(R"(^(?:[^@]*@)?([\w.-]*|\[[0-9A-Fa-f:.]+\])(?::([0-9]{0,5}))?$)");
    const auto match = form.Find(authority);
    if (!match)
        return false;
    _host = Strings::ToLower(match->Groups.at(1));
    // At most five digits match, so the number fits an int, and 99999 is turned down by the range
    // check below. Without a number the scheme's port applies, which may be -1 and passes that
    // check.
    _port = TryParseInt(match->Groups.at(2)).value_or(DefaultPort(_scheme));
    return _port <= UINT16_MAX && (!_host.empty() || _scheme == "file");
}

bool Uri::IsDefaultPort() const
{
    return _port == DefaultPort(_scheme);
}

std::string Uri::Authority() const
{
    return IsDefaultPort() ? _host : fmt::format("{}:{}", _host, _port);
}

Uri Uri::Resolve(std::string_view reference) const
{
    if (auto absolute = TryParse(reference))
        return *absolute;
    if (reference.empty())
        return *this;
    // Such a reference brings its own host and takes over just the scheme.
    if (reference.starts_with("//"))
        return Uri(fmt::format("{}:{}", _scheme, reference));
    // From /a/b, the reference "/c" keeps nothing, "?q" keeps "/a/b", and "c" keeps "/a/" to give
    // "/a/c". The path has at least its leading slash, so rfind finds one.
    const size_t kept = reference.front() == '/' ? 0 : reference.front() == '?' ? _path.size() : _path.rfind('/') + 1;
    return Uri(fmt::format("{}://{}{}{}", _scheme, Authority(), _path.substr(0, kept), reference));
}

std::string Uri::ToString() const
{
    return fmt::format("{}://{}{}", _scheme, Authority(), PathAndQuery());
}
