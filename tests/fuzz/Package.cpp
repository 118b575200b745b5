#include "assets/vorn/VornAssetImporter.h"
#include "engine/scene/Frame.h"
#include "engine/scene/SceneObject.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/MemoryStream.h"

namespace {

/// Checksums would stop every mutation at the door, so what is no archive becomes the entry of a sound one.
Bytes AsArchive(ByteSpan input)
{
    if (AsText(input).starts_with("PK"))
        return {input.begin(), input.end()};
    ZipWriter archive;
    archive.Add(AsText(input).starts_with("<") ? "asset.fop" : "model.plix", {input.begin(), input.end()},
                ZipWriter::Compression::Store);
    return archive.ToBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vessa::Vorn::VornPackage package("fuzz.vorn");
    package.DefaultTextures = true;
    Vessa::Vorn::VornAssetImporter importer;
    try {
        MemoryStream archive(AsArchive({data, size}));
        package.ParseDataInPlace(archive);
        importer.Import(package);
    } catch (const std::exception&) {
    }
    importer.DestroyCreatedObjects();
    Frame::Run();
    return 0;
}
