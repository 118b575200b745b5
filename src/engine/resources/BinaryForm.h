#pragma once

#include "runtime/Bytes.h"
#include "runtime/Error.h"

#include <cstring>

/// Writes the binary form of an asset: a signature, then values as they lie in memory, lists behind their length.
class BinaryFormWriter {
public:
    explicit BinaryFormWriter(std::string_view signature) : _data(ToBytes(signature)) {}

    template <class T> void Write(const T& value) { Append(&value, 1); }
    void WriteCount(std::size_t count) { Write(std::uint32_t(count)); }
    template <class List> void WriteList(const List& list)
    {
        WriteCount(list.size());
        Append(list.data(), list.size());
    }
    Bytes Finish() { return std::move(_data); }

private:
    template <class T> void Append(const T* values, std::size_t count)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* first = reinterpret_cast<const std::uint8_t*>(values);
        _data.insert(_data.end(), first, first + count * sizeof(T));
    }

    Bytes _data;
};

/// Reads what BinaryFormWriter wrote. Damaged data throws FormatError, before anything large is allocated.
class BinaryFormReader {
public:
    BinaryFormReader(ByteSpan data, std::string_view signature) : _rest(data)
    {
        if (AsText(Take(signature.size())) != signature)
            throw FormatError("The data does not begin with \"{}\"", signature);
    }

    template <class T> T Read()
    {
        T value;
        std::memcpy(&value, Take(sizeof value).data(), sizeof value);
        return value;
    }
    /// Of entries that take at least a byte each.
    std::size_t ReadCount()
    {
        const std::size_t count = Read<std::uint32_t>();
        Require(count);
        return count;
    }
    template <class List> void ReadList(List& list)
    {
        const std::size_t count = ReadCount();
        const ByteSpan bytes = Take(count * sizeof(typename List::value_type));
        list.resize(count);
        if (count > 0)
            std::memcpy(list.data(), bytes.data(), bytes.size());
    }

private:
    void Require(std::size_t size) const
    {
        if (size > _rest.size())
            throw FormatError("The data ends too early");
    }
    ByteSpan Take(std::size_t size)
    {
        Require(size);
        const ByteSpan taken = _rest.first(size);
        _rest = _rest.subspan(size);
        return taken;
    }

    ByteSpan _rest;
};
