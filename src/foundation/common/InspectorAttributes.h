#pragma once

#include "runtime/time/TimeSpan.h"

#include <limits>
#include <string>
#include <vector>

// Hints on how a developer window should draw a component's field. They change nothing in the game.

struct HeaderAttribute {
    std::string HeaderText;
    std::string Text{};
};

struct RXDividerAttribute {
    std::string Header{};
    std::string Subtitle{};
};

/// An enumeration edited as a set of flags.
struct EnumFlagAttribute {
    std::string EnumName{};
};

struct EnumLabelAttribute {
    std::string Label;
};

/// The methods to call when the field is edited.
struct ObserveAttribute {
    std::vector<std::string> CallbackNames;
};

struct RegexAttribute {
    std::string Pattern;
    std::string HelpMessage;
};

struct PasswordAttribute {
    int MinLength = 0;
    int MaxLength = std::numeric_limits<int>::max();
    bool UseMask = true;
    char Mask = '*';
};

/// A texture's address, whose preview is kept for a while.
struct PreviewTextureAttribute {
    TimeSpan Expire{0, 10, 0};
};

struct ShowOnlyAttribute {};
struct ReadOnlyAttribute {};
struct CompactAttribute {};
struct DynamicRangeAttribute {};

struct IntRangeAttribute {
    int Min;
    int Max;
};

struct BrushFieldAttribute {
    bool HideAlias;
    bool ShowMaster;
};

struct SceneNameAttribute {
    bool EnableOnly = true;
};

struct SelectableLabelAttribute {
    std::string Text;
};

/// A field filled from the assets that carry a label.
struct LabelSearchAttribute {
    enum class Direction { ASC, DESC };

    explicit LabelSearchAttribute(std::string labelName, int limit = 0, Direction order = Direction::ASC)
        : LabelName(std::move(labelName)), Limit(limit > 0 ? limit : std::numeric_limits<int>::max()), Order(order)
    {
    }

    std::string LabelName;
    int Limit;
    Direction Order;
};
