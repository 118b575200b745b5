/*
 * Reads a zip archive into the package's fields: the definition first, then the block files, then
 * the images. Read picks the stream, hands it to ParseDataInPlace and turns an exception into
 * text, so whatever was stored before the fault remains. The order matters: block files take a
 * tangent setting from the definition, and the definition's customizer takes the asset id that
 * Read sets beforehand.
 */
#include "assets/vorn/VornPackage.h"

#include "assets/plix/FileNames.h"
#include "assets/plix/MaterialBlock.h"
#include "assets/plix/PlixLoader.h"
#include "assets/vorn/AssetXMLParser.h"
#include "characters/materials/MaterialCustomizer.h"
#include "foundation/io/FileRequest.h"
#include "foundation/io/FileRequestManager.h"
#include "runtime/Collections.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/io/File.h"
#include "runtime/io/FileStream.h"
#include "runtime/text/Strings.h"

namespace Vessa::Vorn {
namespace {

namespace FileNames = Plix::FileNames;

// 128 << 20 is 134,217,728 bytes; an entry of exactly that size still passes, since Extract
// compares with >.
constexpr int64_t MaxEntrySize = 128 << 20;

Bytes Extract(const ZipReader& archive, const ZipEntryInfo& entry)
{
    // The size stated by the archive is tested before the entry is read, so an oversized one
    // throws without being unpacked.
    if (entry.UncompressedSize > MaxEntrySize)
        throw FormatError("{} is too large", entry.Name);
    return archive.Read(entry);
}

std::vector<ZipEntryInfo> EntriesWhere(const ZipReader& archive, bool (*test)(std::string_view))
{
    return Filter(archive.Entries(), [&](const ZipEntryInfo& entry) { return test(entry.Name); });
}

} // namespace

std::string VornPackage::GetAssetIdFromPath(std::string_view filePath)
{
    // Both kinds of slash become colons: "a/b\c" gives "a:b:c".
    return Strings::Replace(Strings::Replace(filePath, "/", ":"), "\\", ":");
}

bool VornPackage::HasAnimations() const
{
    return std::ranges::any_of(PlixLoaders, [](const auto& plix) { return plix->IsAnimation(); });
}

bool VornPackage::FileExists() const
{
    return IsAbsoluteFilePath ? File::Exists(FilePath) : IO::FileRequestManager::Instance()->FileExists(FilePath);
}

std::optional<std::string> VornPackage::Read()
{
    // Set before parsing, because ParseDefinitionFile copies it into the customizer.
    AssetId = GetAssetIdFromPath(FilePath);
    std::optional<std::string> failure;
    try {
        std::unique_ptr<Stream> stream =
            !IsAbsoluteFilePath && FileExists() ? IO::FileRequest().LoadAsStream(FilePath) : nullptr;
        // Absolute paths, and relative ones the request manager does not find, are opened directly
        // as files.
        if (!stream)
            stream = std::make_unique<FileStream>(FilePath);
        ParseDataInPlace(*stream);
    } catch (const std::exception& error) {
        failure = FullText(error);
    }
    Loaded = true;
    return failure;
}

void VornPackage::ParseDataInPlace(Stream& stream)
{
    const ZipReader archive(stream);
    // Reached only if the reader accepted the archive; a fault in a later entry leaves it true.
    ArchiveOpened = true;
    // Only the first definition counts, and a package without one leaves AssetDefinition as it
    // was.
    if (const auto definitions = EntriesWhere(archive, FileNames::HasDefinitionFileExtension); !definitions.empty())
        ParseDefinitionFile(Extract(archive, definitions.front()));
    if (CanLoadPlixs)
        for (const ZipEntryInfo& entry : EntriesWhere(archive, FileNames::HasBlockFileExtension))
            ParsePLIX(Extract(archive, entry), entry.Name);
    if (DefaultTextures)
        DecompressTextures(archive);
}

void VornPackage::ParseDefinitionFile(ByteSpan file)
{
    const auto definition = New<AssetXMLParser>();
    definition->Parse(AsText(file));
    MaterialCustomizer = definition->MaterialCustomizer;
    MaterialCustomizer->AssetId = AssetId;
    // Assigned last, so a definition that throws while parsing is not published.
    AssetDefinition = definition;
}

void VornPackage::ParsePLIX(ByteSpan file, const std::string& filename)
{
    const auto plix = New<Plix::PlixLoader>();
    plix->Filename = filename;
    plix->SmoothAnimationTangents = AssetDefinition && AssetDefinition->SmoothTangents;
    plix->Parse(file);
    for (const Plix::MaterialBlock* material : plix->MaterialBlocks) {
        for (const auto& image : material->TextureFileNames)
            UsedMaterialTextures.insert(image.Name);
        if (const auto image = material->BlendTreeImage())
            UsedMaterialTextures.insert(*image);
    }
    // A block file that fails to parse never gets into the list.
    PlixLoaders.push_back(plix);
}

void VornPackage::DecompressTextures(const ZipReader& archive)
{
    const auto images = EntriesWhere(archive, FileNames::HasImageExtension);
    // With two images and a filter of "a", only "a" is decoded; a lone image "b" is decoded in
    // spite of that filter.
    const bool filters = images.size() > 1 && !TextureDecompressionFilterList.empty();
    for (const ZipEntryInfo& entry : images) {
        const std::string name = FileNames::GetPathWithoutImageExtension(entry.Name);
        const bool isNormalMap = name.ends_with("_NM");
        // Names ending in "_NM" are passed over even for a single image. Of two entries that
        // differ only in image extension, the first wins.
        if (isNormalMap || DecompressedTextures->contains(name) ||
            (filters && !TextureDecompressionFilterList.contains(name)))
            continue;
        Bytes file = Extract(archive, entry);
        // The copy must be made before the decoder takes the bytes by move below.
        if (NeedTextureData)
            TextureDatas.Add(entry.Name, New<Bytes>(file));
        DecompressedTextures->Add(name, Imaging::TextureDecoder::FromBytes(std::move(file)));
    }
}

} // namespace Vessa::Vorn
