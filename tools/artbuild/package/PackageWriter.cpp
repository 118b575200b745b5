/*
 * Collects a package's contents as named entries of a zip archive and keeps its XML definition
 * beside them until the end. Finish then adds that definition as the last entry.
 */
#include "artbuild/package/PackageWriter.h"

#include "artbuild/package/PlixWriter.h"

namespace Art {

void PackageWriter::SetModel(const Model& model)
{
    AddFile("model.plix", PlixWriter::WriteModel(model));
}

void PackageWriter::SetAnimation(const std::vector<BoneTrack>& tracks)
{
    Definition.SetAttribute("smoothTangents", "1");
    AddFile("animation.plix", PlixWriter::WriteAnimation(tracks));
}

void PackageWriter::AddImage(const std::string& name, const Image& image)
{
    // PNG data is already compressed, so the archive stores it as it is.
    _archive.Add(name + ".png", image.EncodePng(), ZipWriter::Compression::Store);
}

void PackageWriter::AddFile(std::string name, Bytes content)
{
    _archive.Add(std::move(name), std::move(content));
}

void PackageWriter::AddBlendLayer(const std::string& material, const std::string& image)
{
    Definition.AddChild("BlendLayer").SetAttribute("mtl", material).SetAttribute("fname", image);
}

Bytes PackageWriter::Finish() const
{
    // Works on a copy, so finishing leaves the writer open to further calls.
    ZipWriter archive = _archive;
    archive.AddText("asset.fop", Definition.Serialize());
    return archive.ToBytes();
}

} // namespace Art
