#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// A finite number as decimal digits, which is what the patterns of Format.h round and lay out.
class Decimal {
public:
    explicit Decimal(int64_t value);
    explicit Decimal(uint64_t value);
    Decimal(double value, int significantDigits);
    /// The fewest digits that read back as the value.
    static Decimal Shortest(float value);
    static Decimal Shortest(double value);

    /// Plain, or with an exponent when the number is tiny or has more whole digits than this.
    std::string ToString(int mostWholeDigits) const;
    std::string ToString(std::string_view pattern, std::string_view groupSeparator) const;

private:
    /// Reads "-1.25e+03" or "1250".
    explicit Decimal(std::string_view text);

    void Round(int decimals);
    void DropTrailingZeros();
    std::string WholePart(size_t leastDigits) const;
    std::string Fraction(size_t leastDigits) const;
    std::string ByPlaceholders(std::string_view pattern, std::string_view groupSeparator) const;

    bool _negative = false;
    /// Without zeros at either end, so empty for 0.
    std::string _digits;
    /// How many of the digits stand before the point; may lie outside them.
    int _point = 0;
};
