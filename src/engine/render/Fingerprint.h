#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

/// A 64-bit digest of plain values, for telling cheaply whether what a drawing was made of has changed.
class Fingerprint {
public:
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void Add(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (const unsigned char byte : bytes)
            _value = (_value ^ byte) * 0x100000001b3;
    }

    std::uint64_t Value() const { return _value; }

    /// A number that no earlier call has given, for marking a change: unlike an address, it is never used again.
    static std::uint64_t NewSerial() { return ++LastGiven(); }
    /// The last that NewSerial gave: while it stays the same, nothing marked a change.
    static std::uint64_t LastSerial() { return LastGiven(); }

private:
    static std::atomic<std::uint64_t>& LastGiven()
    {
        static std::atomic<std::uint64_t> last = 0;
        return last;
    }

    std::uint64_t _value = 0xcbf29ce484222325;
};
