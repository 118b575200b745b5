/*
 * Turns a text with tags into plain characters and a style for each. FromMarkup walks through the
 * code points and at each place tries an escaped bracket, then a tag, then an ordinary character.
 * MarkupReader holds what is switched on so far, and its Style is copied for each character that
 * is kept. Both constructors of a StyledText here keep Characters and Styles equally long, which
 * TextLayout relies on when it looks up styles by index.
 */
#include "kits/widgets/text/Markup.h"

#include "runtime/text/Strings.h"

#include <charconv>

namespace Ui {
namespace {

// 17 characters, brackets included. A closing bracket further away does not count, so a lone "["
// costs a short search and not one through the whole text.
constexpr std::size_t LongestTag = std::string_view("<color=#RRGGBBAA>").size();

std::optional<std::uint32_t> ParseRgb(std::string_view digits)
{
    std::uint32_t rgb = 0;
    const char* end = digits.data() + digits.size();
    // Checking where the parsing stopped rejects digits such as "12G456", which from_chars would
    // read as far as the G.
    if (digits.size() != 6 || std::from_chars(digits.data(), end, rgb, 16).ptr != end)
        return std::nullopt;
    return rgb;
}

class MarkupReader {
public:
    /// Applies the tag at the start of the text and answers its length, or 0 when there is none.
    std::size_t ReadTag(std::u32string_view text)
    {
        const bool square = text.front() == '[';
        if (!square && text.front() != '<')
            return 0;
        const std::size_t end = text.substr(0, LongestTag).find(square ? U']' : U'>');
        return end != text.npos && Apply(Strings::FromCodePoints(text.substr(1, end - 1)), square) ? end + 1 : 0;
    }

    CharacterStyle Style() const
    {
        return {_bold, _italic, _colors.empty() ? std::nullopt : std::optional(_colors.back())};
    }

private:
    // Answers false for an unknown tag and then leaves the state as it was, so the brackets can be
    // printed as text.
    bool Apply(std::string_view tag, bool square)
    {
        constexpr std::string_view ColorTag = "color=#";
        // Bold and italic are switches and do not nest: in "[b][b]x[/b]y" the y is plain. Either
        // kind of bracket closes the other's.
        if (tag == "b" || tag == "/b") {
            _bold = tag == "b";
        } else if (tag == "i" || tag == "/i") {
            _italic = tag == "i";
        } else if (tag == (square ? "-" : "/color")) {
            // Goes back to the colour around this one. With no colour open the tag still counts as
            // read and prints nothing.
            if (!_colors.empty())
                _colors.pop_back();
        } else if (const auto rgb = ParseRgb(square                      ? tag
                                             : tag.starts_with(ColorTag) ? tag.substr(ColorTag.size(), 6)
                                                                         : "")) {
            _colors.push_back(*rgb);
        } else {
            return false;
        }
        return true;
    }

    bool _bold = false;
    bool _italic = false;
    std::vector<std::uint32_t> _colors;
};

} // namespace

StyledText StyledText::Plain(std::string_view text)
{
    StyledText result{Strings::ToCodePoints(text), {}};
    result.Styles.resize(result.Characters.size());
    return result;
}

StyledText StyledText::FromMarkup(std::string_view text)
{
    const std::u32string characters = Strings::ToCodePoints(text);
    StyledText result;
    MarkupReader reader;
    for (std::u32string_view rest = characters; !rest.empty();) {
        // Tried before the tags: three characters are consumed and the middle one is printed, so
        // "[<]b>" shows "<b>".
        if (rest.starts_with(U"[[]") || rest.starts_with(U"[<]")) {
            result.Characters += rest[1];
            result.Styles.push_back(reader.Style());
            rest.remove_prefix(3);
            continue;
        }
        if (const std::size_t tagLength = reader.ReadTag(rest)) {
            rest.remove_prefix(tagLength);
            continue;
        }
        result.Characters += rest.front();
        result.Styles.push_back(reader.Style());
        rest.remove_prefix(1);
    }
    return result;
}

std::string StyledText::Escape(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Only opening brackets start anything, so "a<b>" becomes "a[<]b>". Going by bytes is
        // enough, as neither sign occurs inside a longer UTF-8 sequence.
        if (c == '[' || c == '<')
            escaped += {'[', c, ']'};
        else
            escaped += c;
    }
    return escaped;
}

} // namespace Ui
