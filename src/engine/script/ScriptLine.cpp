/*
 * Splits a script line into a command and its arguments, and reads arguments back as text or
 * numbers. Bad input throws FormatError, to which the player adds the place.
 */
#include "engine/script/ScriptLine.h"

#include "runtime/text/Parse.h"

#include <cmath>
#include <iomanip>
#include <sstream>

ScriptLine ScriptLine::Parse(std::string_view text)
{
    ScriptLine line;
    std::istringstream stream{std::string(text)};
    // A "#" opens a comment only where a word would start, so a#b is one word.
    while (!(stream >> std::ws).eof() && stream.peek() != '#') {
        // A path in single quotes may hold blanks, as the name of an object can.
        const bool path = stream.peek() == '\'';
        Word word{.IsQuoted = stream.peek() == '"'};
        if (!(path ? stream >> std::quoted(word.Text, '\'') : stream >> std::quoted(word.Text)))
            throw FormatError("a quote is not closed");
        if (line.Command.empty())
            line.Command = std::move(word.Text);
        else
            line.Arguments.push_back(std::move(word));
    }
    return line;
}

std::string ScriptLine::Rest(size_t first) const
{
    std::string text;
    // Words are joined by one blank, without their quotes; past the last argument the text is
    // empty.
    for (size_t index = first; index < Arguments.size(); ++index)
        text += (index > first ? " " : "") + Arguments[index].Text;
    return text;
}

double ScriptLine::Number(size_t index) const
{
    // Infinity and NaN are refused, as frame counts are worked out from these numbers.
    const std::optional<double> number = TryParseDouble(Arguments.at(index).Text);
    if (!number || !std::isfinite(*number))
        throw FormatError("\"{}\" is not a number", Arguments[index].Text);
    return *number;
}

double ScriptLine::Seconds(size_t index, double fallback) const
{
    const double seconds = index < Arguments.size() ? Number(index) : fallback;
    if (seconds < 0)
        throw FormatError("a time cannot be negative");
    return seconds;
}
