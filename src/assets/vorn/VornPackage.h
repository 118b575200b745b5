#pragma once

#include "assets/imaging/TextureDecoder.h"
#include "runtime/Value.h"

#include <unordered_set>

class Stream;
class ZipReader;

namespace Vessa::Plix {
class PlixLoader;
}

namespace Vessa::Vorn {

class AssetXMLParser;
class MaterialCustomizer;

using NameSet = std::unordered_set<std::string, CaseBlindHash, CaseBlindEqual>;
/// The properties of an item that is described by JSON: a colour's "r", "g" and "b", or a face's sliders.
using PropertyTable = OrderedMap<std::string, Value>;

/// What a ".vorn" file holds, once read: a definition, block files and images. It touches no scene
/// object, so one thread at a time may read it anywhere. Copies share what was read.
class VornPackage {
public:
    explicit VornPackage(std::string filePath) : FilePath(std::move(filePath)) {}

    std::string FilePath; ///< Relative to the streaming assets, unless the next is set.
    bool IsAbsoluteFilePath = false;
    bool CanLoadPlixs = true;
    bool DefaultTextures = false; ///< Whether to decode the images.
    bool NeedTextureData = false; ///< Whether to keep their files as well.
    NameSet
        TextureDecompressionFilterList; ///< The only images to decode, unless it is empty or the package has just one.

    bool Loaded = false; ///< Also set when reading failed; what was read until then stays.
    bool ArchiveOpened = false; ///< False when the file is missing or is no archive.
    std::string AssetId;
    Ptr<const AssetXMLParser> AssetDefinition;
    std::vector<Ptr<const Plix::PlixLoader>> PlixLoaders;
    NameSet UsedMaterialTextures;
    Ptr<Imaging::DecodedTextures> DecompressedTextures = New<Imaging::DecodedTextures>();
    OrderedMap<std::string, Ptr<const Bytes>> TextureDatas; ///< By the entry's full name.
    Ptr<Vorn::MaterialCustomizer> MaterialCustomizer;
    Ptr<const PropertyTable> FaceShape;

    static std::string GetAssetIdFromPath(std::string_view filePath);
    bool HasAnimations() const;
    bool FileExists() const;

    /// Reads the file. Never throws: it answers the text of what went wrong, if anything did.
    std::optional<std::string> Read();
    /// Reads an archive from a stream that can seek; throws at the first fault.
    void ParseDataInPlace(Stream& stream);

private:
    void ParseDefinitionFile(ByteSpan file);
    void ParsePLIX(ByteSpan file, const std::string& filename);
    void DecompressTextures(const ZipReader& archive);
};

} // namespace Vessa::Vorn
