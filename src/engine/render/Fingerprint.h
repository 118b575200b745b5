#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

/// A 64-bit digest of plain values, for telling cheaply whether what a drawing was made of has changed.
class Fingerprint {
public:
    /// Eight bytes at a time: a frame's keys take in every matrix and bone that it draws.
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void Add(const T& value)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        std::size_t offset = 0;
        for (; offset + 8 <= sizeof(T); offset += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + offset, 8);
            Mix(word);
        }
        if constexpr (sizeof(T) % 8 != 0) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + offset, sizeof(T) % 8);
            Mix(word);
        }
    }

    std::uint64_t Value() const { return _value; }

    /// A number that no earlier call has given, for marking a change: unlike an address, it is never used again.
    static std::uint64_t NewSerial() { return ++LastGiven(); }
    /// The last that NewSerial gave: while it stays the same, nothing marked a change.
    static std::uint64_t LastSerial() { return LastGiven(); }
    /// A number that neither this nor NewSerial has given, for marking a change to what one renderer alone draws
    /// with: it leaves LastSerial as it was, so that what other renderers were gathered with still holds.
    static std::uint64_t NewOwnSerial() { return OwnSerials | ++LastOwnGiven(); }

private:
    /// Each step is one to one in what it is given (an odd multiplier, then a shift folded back), so no two words
    /// lead from one value to the same next value; the shift carries the high bits that the product mixed down.
    void Mix(std::uint64_t word)
    {
        _value = (_value ^ word) * 0x9e3779b97f4a7c15;
        _value ^= _value >> 32;
    }

    static std::atomic<std::uint64_t>& LastGiven()
    {
        static std::atomic<std::uint64_t> last = 0;
        return last;
    }
    /// Set in NewOwnSerial's numbers alone: NewSerial would take longer than the game runs to reach it.
    static constexpr std::uint64_t OwnSerials = std::uint64_t(1) << 63;
    static std::atomic<std::uint64_t>& LastOwnGiven()
    {
        static std::atomic<std::uint64_t> last = 0;
        return last;
    }

    std::uint64_t _value = 0xcbf29ce484222325;
};
