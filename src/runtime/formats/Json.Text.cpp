/*
 * Converts between JSON text and Json trees. Reading lets the nlohmann parser send events to
 * TreeBuilder, which keeps the unfinished containers on a stack and attaches each one to its
 * parent when it closes. Writing walks the tree through Write and WriteContainer, which call each
 * other and append to one shared string.
 */
#include "runtime/formats/Json.h"

#include "runtime/text/Format.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {

/// Deeper documents would overflow the stack when they are copied or written.
constexpr size_t DeepestNesting = 256;

/// Turns the parser's events into a tree.
class TreeBuilder : public nlohmann::json::json_sax_t {
public:
    Json Root;
    // Preset because a handler that returns false stops the parser without a call to parse_error.
    // Only syntax and number errors replace this text.
    std::string Fault = "The JSON is nested too deeply";

    bool null() override { return Place({}); }
    bool boolean(bool flag) override { return Place(flag); }
    bool number_integer(int64_t number) override { return Place(number); }
    bool number_unsigned(uint64_t number) override
    {
        // Integers above INT64_MAX don't fit the signed alternative, so 9223372036854775808 is
        // kept as a double, with a double's precision.
        return Place(number <= INT64_MAX ? Json(number) : Json(static_cast<double>(number)));
    }
    bool number_float(double number, const std::string&) override { return Place(number); }
    bool string(std::string& text) override { return Place(std::move(text)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(size_t) override { return Open(Json::Table()); }
    bool start_array(size_t) override { return Open(Json::List()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(std::string& key) override
    {
        // The key arrives before its value and waits in the table's own entry, so a nested table
        // can't overwrite it.
        _open.back().Key = std::move(key);
        return true;
    }

    bool parse_error(size_t, const std::string&, const nlohmann::json::exception& error) override
    {
        Fault = error.what();
        return false;
    }

private:
    struct Container {
        Json Contents;
        std::string Key;
    };

    // Stores a finished value: as the root when nothing is open, otherwise in the innermost
    // container. Set replaces an earlier value, so {"a":1,"a":2} yields a single member with 2.
    bool Place(Json value)
    {
        if (_open.empty())
            Root = std::move(value);
        else if (auto& [contents, key] = _open.back(); contents.IsList())
            contents.Add(std::move(value));
        else
            contents.Set(key, std::move(value));
        return true;
    }

    bool Open(Json container)
    {
        _open.push_back({std::move(container)});
        // The 256th open container is still accepted; the 257th returns false and ends the parse.
        return _open.size() <= DeepestNesting;
    }

    bool Close()
    {
        // The container must leave the stack before it is placed, or Place would take it for its
        // own parent.
        Json container = std::move(_open.back().Contents);
        _open.pop_back();
        return Place(std::move(container));
    }

    std::vector<Container> _open;
};

std::string Quoted(const std::string& text)
{
    // Text beyond ASCII is written as it is, and invalid UTF-8 becomes the replacement character
    // where dump would otherwise throw.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string NumberText(const Json& number)
{
    const double value = number.AsDouble();
    // Whole doubles are written without a fraction, so 12.0 gives 12. The bound of 2^63 keeps
    // AsLong from saturating: 1e300 is whole too, but takes the round-trip form below.
    if (number.IsInteger() || (value == std::trunc(value) && std::abs(value) < 0x1p63))
        return ToText(number.AsLong());
    // JSON has no literal for infinity or NaN, so they are written as quoted texts and read back
    // as texts.
    return std::isfinite(value) ? ToRoundTripText(value) : Quoted(ToText(value));
}

void Write(const Json& json, std::string& out, Json::Layout layout, size_t depth);

void WriteContainer(const Json& json, std::string& out, Json::Layout layout, size_t depth)
{
    // An empty container stays on one line, as [] or {}, even in the indented layout.
    const bool indented = layout == Json::Layout::Indented && json.Count() > 0;
    const auto startLine = [&](size_t level) {
        if (indented)
            out.append("\n").append(2 * level, ' ');
    };
    out += json.IsList() ? '[' : '{';
    for (int i = 0; i < json.Count(); ++i) {
        if (i > 0)
            out += ',';
        startLine(depth + 1);
        if (json.IsTable())
            out.append(Quoted(json.Members().at(i).Key)).append(indented ? ": " : ":");
        Write(json.IsList() ? json.At(i) : json.Members().at(i).Value, out, layout, depth + 1);
    }
    startLine(depth);
    out += json.IsList() ? ']' : '}';
}

void Write(const Json& json, std::string& out, Json::Layout layout, size_t depth)
{
    if (json.IsNull())
        out += "null";
    else if (json.IsBoolean())
        out += json.AsBool() ? "true" : "false";
    else if (json.IsNumber())
        out += NumberText(json);
    else if (json.IsText())
        out += Quoted(*json.AsText());
    else
        WriteContainer(json, out, layout, depth);
}

}

std::optional<Json> Json::TryParse(std::string_view text)
{
    TreeBuilder builder;
    return nlohmann::json::sax_parse(text, &builder) ? std::optional(std::move(builder.Root)) : std::nullopt;
}

Json Json::Parse(std::string_view text)
{
    TreeBuilder builder;
    if (!nlohmann::json::sax_parse(text, &builder))
        throw FormatError(builder.Fault);
    return std::move(builder.Root);
}

std::string Json::Serialize(Layout layout) const
{
    std::string out;
    Write(*this, out, layout, 0);
    return out;
}
