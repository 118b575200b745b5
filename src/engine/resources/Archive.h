#pragma once

#include "engine/resources/AssetSource.h"

/// A "<name>.ggl.assetbundle": templates with their meshes, textures, materials and clips in one file, as
/// ArchiveWriter makes it. What was loaded from it stays until Unload(true).
class Archive : public AssetSource {
public:
    static constexpr std::string_view Extension = ".ggl.assetbundle";

    /// Empty for bad data or a missing file. Any thread may open an archive.
    static Ptr<Archive> FromBytes(Bytes data);
    static Ptr<Archive> FromFile(const std::string& path);
    static Ptr<Loading<Ptr<Archive>>> FromBytesAsync(Bytes data);
    static Ptr<Loading<Ptr<Archive>>> FromFileAsync(std::string path);

    const std::string& Name() const { return _name; }
    /// Afterwards the archive is empty.
    void Unload(bool destroyLoadedAssets);

private:
    struct Entry {
        size_t Offset;
        size_t PackedSize;
        size_t Size;
    };

    void ReadTable();
    std::vector<std::string> ListFiles() override;
    Bytes ReadFile(const std::string& path) override;

    std::string _name;
    Bytes _data;
    std::map<std::string, Entry> _entries;
};
