#pragma once

#include "artbuild/package/Model.h"
#include "engine/render/Image.h"
#include "runtime/formats/Xml.h"
#include "runtime/formats/ZipWriter.h"

namespace Art {

/// Makes a ".vorn" file. The same calls give the same bytes.
class PackageWriter {
public:
    /// Its attributes are "parentNode", "heel" and "shoe"; its children change materials.
    XmlElement Definition{.Name = "Asset"};

    void SetModel(const Model& model);
    void SetAnimation(const std::vector<BoneTrack>& tracks);
    /// As a PNG file.
    void AddImage(const std::string& name, const Image& image);
    void AddFile(std::string name, Bytes content);
    /// Has the image drawn over the texture of one of the wearer's materials.
    void AddBlendLayer(const std::string& material, const std::string& image);

    Bytes Finish() const;

private:
    ZipWriter _archive;
};

} // namespace Art
