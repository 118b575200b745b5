#pragma once

#include "engine/math/Rect.h"
#include "runtime/time/TimeSpan.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

// Hints on how a developer window should draw a component's field. They change nothing in the game; the drawing and
// the state a drawer keeps between frames belong to that window.

/// A section header above a field, with an optional line of text.
struct HeaderAttribute {
    explicit HeaderAttribute(std::string header, std::string text = {})
        : HeaderText(std::move(header)), Text(std::move(text))
    {
    }

    std::string HeaderText;
    std::string Text;
};

struct RXDividerAttribute {
    RXDividerAttribute() = default;
    explicit RXDividerAttribute(std::string header, std::string subtitle = {})
        : Header(std::move(header)), Subtitle(std::move(subtitle))
    {
    }

    std::string Header;
    std::string Subtitle;
};

/// An enumeration edited as a set of flags.
struct EnumFlagAttribute {
    EnumFlagAttribute() = default;
    explicit EnumFlagAttribute(std::string name) : EnumName(std::move(name)) {}

    std::string EnumName;
};

struct EnumLabelAttribute {
    explicit EnumLabelAttribute(std::string label) : Label(std::move(label)) {}

    std::string Label;
};

/// The methods to call when the field is edited.
struct ObserveAttribute {
    template <typename... Names>
    explicit ObserveAttribute(Names&&... callbackNames)
        : CallbackNames{std::string(std::forward<Names>(callbackNames))...}
    {
    }

    std::vector<std::string> CallbackNames;
};

struct RegexAttribute {
    RegexAttribute(std::string pattern, std::string helpMessage)
        : Pattern(std::move(pattern)), HelpMessage(std::move(helpMessage))
    {
    }

    std::string Pattern;
    std::string HelpMessage;
};

/// A text field shown as a password box.
struct PasswordAttribute {
    PasswordAttribute() = default;
    PasswordAttribute(int minLength, int maxLength) : MinLength(minLength), MaxLength(maxLength) {}
    PasswordAttribute(int minLength, bool useMask) : MinLength(minLength), UseMask(useMask) {}
    PasswordAttribute(int minLength, int maxLength, bool useMask)
        : MinLength(minLength), MaxLength(maxLength), UseMask(useMask)
    {
    }

    int MinLength = 0;
    int MaxLength = std::numeric_limits<int>::max();
    bool UseMask = true;
    std::string Mask = "*";
};

/// A texture's address, whose preview is kept for `Expire`.
struct PreviewTextureAttribute {
    PreviewTextureAttribute() = default;
    /// `expire` is in seconds.
    explicit PreviewTextureAttribute(int64_t expire) : Expire(expire * TimeSpan::TicksPerSecond) {}

    Rect LastPosition{};
    /// In ticks of 100 ns: 600 seconds unless given.
    int64_t Expire = 6'000'000'000;
};

struct ShowOnlyAttribute {};
struct ReadOnlyAttribute {};
struct CompactAttribute {};
struct DynamicRangeAttribute {};

struct IntRangeAttribute {
    IntRangeAttribute(int min, int max) : Min(min), Max(max) {}

    int Min;
    int Max;
};

struct BrushFieldAttribute {
    BrushFieldAttribute(bool hideAlias, bool showMaster) : HideAlias(hideAlias), ShowMaster(showMaster) {}

    bool HideAlias;
    bool ShowMaster;
};

/// A text field chosen from the build's scene names.
struct SceneNameAttribute {
    explicit SceneNameAttribute(bool enableOnly) : EnableOnly(enableOnly) {}

    bool EnableOnly = true;
    int SelectedValue = 0;
};

struct SelectableLabelAttribute {
    explicit SelectableLabelAttribute(std::string text) : Text(std::move(text)) {}

    std::string Text;
};

/// A field filled from the assets that carry a label, at most `Limit` of them in `Order`.
struct LabelSearchAttribute {
    enum class Direction { ASC = 0, DESC = 1 };

    explicit LabelSearchAttribute(std::string labelName) : LabelName(std::move(labelName)) {}
    LabelSearchAttribute(std::string labelName, int limit) : LabelSearchAttribute(std::move(labelName))
    {
        if (limit > 0)
            Limit = limit;
    }
    LabelSearchAttribute(std::string labelName, Direction direction) : LabelName(std::move(labelName)), Order(direction)
    {
    }
    LabelSearchAttribute(std::string labelName, int limit, Direction direction)
        : LabelSearchAttribute(std::move(labelName), limit)
    {
        Order = direction;
    }

    std::string LabelName;
    bool Search = true;
    int Limit = std::numeric_limits<int>::max();
    Direction Order = Direction::ASC;
};
