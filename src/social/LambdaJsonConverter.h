#pragma once

#include "runtime/Object.h"

#include <string>
#include <string_view>

class Json;

/// The base of the social records, which arrive as tables of escaped texts.
class LambdaJsonConverter : public Object {
public:
    static constexpr auto TimeFormat = "yyyy-MM-dd HH:mm:ss";

    /// The record as JSON text, and the record replaced from such a text.
    virtual std::string JsonData() const = 0;
    virtual void JsonData(std::string_view json) = 0;
    /// Fills the record from JSON text, and tells whether that held anything.
    [[nodiscard]] bool InsertJsonData(std::string_view json);
    virtual void InsertHashData(const Json& table) = 0;

    /// Writes the record to the game's log.
    virtual void Print() const = 0;

    /// A value without its character references and percent escapes; empty when the key is missing.
    static std::string GetHashData(const Json& table, std::string_view key);
    static std::string DecodeHtmlChars(std::string_view source);
    /// The records travel as they are: both give the text unchanged.
    static std::string Compress(std::string_view text) { return std::string(text); }
    static std::string Decompress(std::string_view text) { return std::string(text); }
};
