#pragma once

#include <optional>
#include <string>
#include <string_view>

/// An absolute address. Blanks, control characters and anything beyond ASCII in its path and query are escaped, so its
/// parts can be put into a request line as they are.
class Uri {
public:
    /// Throws FormatError for a relative or malformed address.
    explicit Uri(std::string_view text);
    static std::optional<Uri> TryParse(std::string_view text);

    /// Scheme and host are in lower case; an IPv6 host keeps its brackets.
    const std::string& Scheme() const { return _scheme; }
    const std::string& Host() const { return _host; }
    /// The scheme's own port when the address names none; -1 when the scheme has none either.
    int Port() const { return _port; }
    bool IsDefaultPort() const;
    /// The host, and the port unless it is the default.
    std::string Authority() const;
    /// At least "/".
    const std::string& AbsolutePath() const { return _path; }
    /// With its "?", or empty.
    const std::string& Query() const { return _query; }
    std::string PathAndQuery() const { return _path + _query; }

    /// Where a link or a redirection leads from here.
    Uri Resolve(std::string_view reference) const;
    std::string ToString() const;

    bool operator==(const Uri&) const = default;

private:
    Uri() = default;
    bool ReadAuthority(std::string_view authority);

    std::string _scheme;
    std::string _host;
    int _port = -1;
    std::string _path;
    std::string _query;
};
