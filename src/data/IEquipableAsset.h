/*
 * Describes an equipable item to the character system by asset type, library ids and layers,
 * without tying it to a row class. The asset type is a plain string that decides between the two
 * kinds tested here, and JSON assets carry a further type string. Layer conflicts are given as
 * pairs of layer ids.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

namespace Vessa::Vorn {

/// The kinds of JSON asset.
struct JsonType {
    static constexpr const char* None = "none";
    static constexpr const char* FaceShape = "face_shape";
    static constexpr const char* SkinColor = "skin_color";
    static constexpr const char* EyeColor = "eye_color";
    static constexpr const char* LipColor = "lip_color";
    static constexpr const char* EyebrowColor = "eyebrow_color";
    static constexpr const char* EyelashColor = "eyelash_color";
    // Holds pointers to characters, so compare the entries as strings; == between two of them
    // compares addresses. A new type must be added here as well as above.
    static constexpr std::array AllTypes{None, FaceShape, SkinColor, EyeColor, LipColor, EyebrowColor, EyelashColor};
};

}

namespace Vessa::CharacterSystem {

/// An item as the character system sees it.
class IEquipableAsset {
public:
    virtual ~IEquipableAsset() = default;

    virtual std::string GetAssetType() const = 0;
    virtual std::string GetJsonData() const = 0;
    virtual std::string GetJsonType() const = 0;
    virtual int GetAppLibraryJsonAssetId() const = 0;
    virtual int GetAppLibrary3DAssetId() const = 0;
    virtual int GetAppLibrary3DTextureId() const = 0;
    virtual int GetAppLibrary3DTemplateId() const = 0;
    virtual std::vector<int> GetConflictLayerIds() const = 0;
    // Empty unless a class overrides it, whereas the list above must be supplied by each concrete
    // class.
    virtual std::vector<int> GetConflictedLayerIds() const { return {}; }

    // The match is exact and case-sensitive; any other type string makes both this and IsJsonAsset
    // false.
    bool IsVornAsset() const { return GetAssetType() == "vorn"; }
    bool IsJsonAsset() const { return GetAssetType() == "json"; }
};

/// An asset on layer 1 conflicts with layer 2.
class IAppLibrary3DLayerConflict {
public:
    virtual ~IAppLibrary3DLayerConflict() = default;

    virtual int GetAppLibrary3DLayer1Id() const = 0;
    virtual int GetAppLibrary3DLayer2Id() const = 0;
};

}
