#pragma once

#include "runtime/Object.h"

#include <string_view>

class Json;

/// The base of the social records, which arrive as tables of escaped texts.
class LambdaJsonConverter : public Object {
public:
    static constexpr auto TimeFormat = "yyyy-MM-dd HH:mm:ss";

    /// Fills the record from JSON text, and tells whether that held anything.
    [[nodiscard]] bool InsertJsonData(std::string_view json);
    virtual void InsertHashData(const Json& table) = 0;

    /// Writes the record to the game's log.
    virtual void Print() const = 0;

    /// A value without its character references and percent escapes; empty when the key is missing.
    static std::string GetHashData(const Json& table, std::string_view key);
    static std::string DecodeHtmlChars(std::string_view source);
};
