#pragma once

// The codes of the Plix block file: a flat list of blocks, each an 8-byte header and a body.
// docs/packages.md describes the bodies.

#include <cstdint>

namespace Vessa::Plix {

enum class DataBlockType : uint16_t {
    Null = 0,
    Mesh = 1,
    Hierarchy = 2,
    Animation = 3,
    Material = 4,
    SkinBinding = 5,
    ActorSkeleton = 6,
    VisualObject = 7,
    TransformObject = 8,
    MorphChannel = 9,
    ReferenceBindTransform = 10,
    MorphChannelReference = 11,
    Version = 4096,
};

enum class DataSubType : uint16_t {
    VertexArray = 1,
    NormalArray = 2,
    UVArray = 3,
    VertexWeightArray = 4,
    InfluenceMap = 5,
    TransformHierarchy = 6, ///< Read by nothing.
    FaceIndices = 7,
    Material = 8, ///< Read by nothing.
    TextureList = 9,
    TransformNodes = 10, ///< Read by nothing.
    AnimationTrack = 11,
    TrackPR = 12,
    TrackR = 13,
    MorphTarget = 14,
    MaterialNodeList = 15,
    MaterialShaderList = 16,
    MaterialShader = 17,
    MaterialBlendRect = 18,
    ParameterBlock = 19,
    TrackFloat = 20,
    TrackBezierFloatUV = 21,
    TrackRXYZ = 22,
    TrackPRS = 23,
    TrackPC = 24,
    TrackRC = 25,
    TrackSC = 26,
    BindReference = 27,
    TextureParams = 28,
    MorphTargetReference = 30,
};

enum class ParamDataType : uint8_t { String = 1, Bool, Float, U8, S8, U16, S16, U32, S32, Vector };

/// How a colour is stored; no body carries it.
enum class ColorStorageType : int32_t { Byte = 0, Float = 1 };

enum class TextureSlot : uint8_t { Diffuse = 1, Specular = 2, Bump = 3, SelfIllumination = 5, DiffuseOpacity = 100 };

inline constexpr uint16_t NoBlockId = 0xFFFF;

/// Introduces a block, and every sub-block inside one.
struct BlockHeader {
    static constexpr int Size = 8;

    uint16_t BlockId = 0;
    uint16_t BlockType = 0;
    uint32_t BlockSize = 0; ///< Of the body alone.

    DataSubType SubType() const { return DataSubType(BlockType); }
};

} // namespace Vessa::Plix
