#pragma once

#include "assets/plix/PlixFormat.h"
#include "engine/math/Matrix4.h"
#include "runtime/Bytes.h"

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <variant>

namespace Vessa::Plix {

/// How forgiving a reader is.
struct PlixOptions {
    bool SkipSingleKeyframeAnimation = true;
    bool SkipUnknownBlockType = true;
    bool SkipJunkArea = true;
    bool SkipDuplicateBlock = false;
    bool SkipCheckTopLevelBlock = false;
    bool SkipCheckLinkReference = false;
};

struct LocalTransform {
    Vector3 Pos;
    Quaternion Rot;
    Vector3 Scale = Vector3::One;

    Matrix4 Matrix() const { return Matrix4::TRS(Pos, Rot, Scale); }
};

/// The named values of a parameter block. A boolean is held as a byte.
struct ParameterTable {
    using Value =
        std::variant<std::string, float, uint8_t, int8_t, uint16_t, int16_t, uint32_t, int32_t, std::vector<float>>;

    std::map<std::string, Value> Values;

    /// Null when absent; throws when the value has another type.
    template <class T> const T* Find(const std::string& name) const
    {
        const auto found = Values.find(name);
        return found == Values.end() ? nullptr : &std::get<T>(found->second);
    }
};

/// A window on a block file. It only measures: reads may run past its end, and what it leaves unread
/// is what its parent reads next. No read leaves the file or allocates more than the file holds.
class BlockReader {
public:
    /// What all windows on one file share.
    struct Source {
        ByteSpan Data;
        PlixOptions Options;
        size_t Position = 0;
        BlockHeader Block; ///< The top-level block being read.
    };

    BlockReader(Source& source, size_t length) : _source(source), _length(length), _end(source.Position + length) {}

    const PlixOptions& Options() const { return _source.Options; }
    size_t Length() const { return _length; }
    size_t Remaining() const { return _end > _source.Position ? _end - _source.Position : 0; }
    bool HasNextBlock() const { return Remaining() >= BlockHeader::Size; }
    BlockReader Window(size_t length) { return {_source, length}; }
    void Skip(size_t length);

    /// A number read past the end of the file fails as any read of a stream does; a vector, a rotation or an array
    /// comes up short as NotEnoughDataException.
    template <class T> T Read()
    {
        T value;
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
            CopyScalar(&value, sizeof value);
        else
            Copy(&value, sizeof value);
        return value;
    }

    template <class T> std::vector<T> ReadArray(size_t count)
    {
        RequireElements(count, sizeof(T));
        std::vector<T> values(count);
        Copy(values.data(), count * sizeof(T));
        return values;
    }

    /// As many whole elements as the window has room for.
    template <class T> std::vector<T> ReadWholeArray() { return ReadArray<T>(_length / sizeof(T)); }

    std::string ReadString();
    BlockHeader ReadHeader();
    /// Before version 2 a transform has no scale.
    LocalTransform ReadTransform(int version);
    ParameterTable ReadParameters();

    /// Reads a sub-block's body and answers true, or reads nothing and answers false for a type it does not know.
    using SubBlockReader = std::function<bool(const BlockHeader& header, BlockReader& body)>;
    void ReadSubBlock(const SubBlockReader& read);
    void ReadSubBlocks(const SubBlockReader& read);

private:
    void RequireElements(size_t count, size_t elementSize) const;
    void RequireBytes(size_t size) const;
    void Copy(void* target, size_t size);
    void CopyScalar(void* target, size_t size);
    ParameterTable::Value ReadValue(ParamDataType type);

    Source& _source;
    size_t _length;
    size_t _end;
};

} // namespace Vessa::Plix
