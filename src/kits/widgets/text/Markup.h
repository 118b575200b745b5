#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ui {

struct CharacterStyle {
    bool Bold = false;
    bool Italic = false;
    /// 0xRRGGBB in place of the label's colour.
    std::optional<std::uint32_t> Rgb;
};

/// A text without its tags, and a style for each of its characters.
struct StyledText {
    std::u32string Characters;
    std::vector<CharacterStyle> Styles;

    static StyledText Plain(std::string_view text);
    /// Reads [b], [i] and their closers, [RRGGBB] ended by [-], and <b>, <i> and
    /// <color=#RRGGBB> with theirs. Colours nest. A tag without its partner
    /// prints nothing; anything else in brackets is text. [[] and [<] print [ and <.
    static StyledText FromMarkup(std::string_view text);
    /// A markup text that FromMarkup reads back as `text` stands, unstyled: how a text from outside the game, such as a
    /// player's name, goes into a label that reads markup.
    static std::string Escape(std::string_view text);
};

} // namespace Ui
