#include "foundation/common/StringExtension.h"

#include "runtime/text/Strings.h"

std::string StringExtension::Between(std::string_view value, std::string_view a, std::string_view b, bool included)
{
    const size_t first = value.find(a);
    const size_t last = value.rfind(b);
    if (first == value.npos || last == value.npos)
        return {};
    const size_t start = included ? first : first + a.size();
    const size_t end = included ? last + b.size() : last;
    return start < end ? std::string(value.substr(start, end - start)) : "";
}

std::string StringExtension::Before(std::string_view value, std::string_view a)
{
    const size_t first = value.find(a);
    return first == value.npos ? "" : std::string(value.substr(0, first));
}

std::string StringExtension::After(std::string_view value, std::string_view a)
{
    const size_t last = value.rfind(a);
    return last == value.npos ? "" : std::string(value.substr(last + a.size()));
}

std::string StringExtension::ToSnakeCase(std::string_view value)
{
    std::string snake;
    for (const char32_t codePoint : Strings::ToCodePoints(value)) {
        const auto character = Strings::FromCodePoint(codePoint);
        const auto lower = Strings::ToLower(character);
        snake += lower != character && !snake.empty() ? "_" + lower : lower;
    }
    return snake;
}

std::string StringExtension::ToCamelCase(std::string_view value)
{
    std::string camel;
    for (const auto& word : Strings::Split(value, '_', Strings::Empty::Remove)) {
        const auto characters = Strings::ToCodePoints(word);
        camel += Strings::ToUpper(Strings::FromCodePoint(characters.front())) +
                 Strings::FromCodePoints(characters.substr(1));
    }
    return camel;
}

std::string StringExtensions::RemoveWhitespace(std::string_view input)
{
    auto characters = Strings::ToCodePoints(input);
    std::erase_if(characters, Strings::IsWhiteSpace);
    return Strings::FromCodePoints(characters);
}

std::string StringExtensions::RemoveUnderscore(std::string_view input)
{
    return Strings::Replace(input, "_", "");
}
