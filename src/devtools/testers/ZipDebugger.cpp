/*
 * Packs a folder into an archive, unpacks it and compares the files, then does the same with a
 * copy whose second entry has been spoiled. The steps depend on each other: TestZip fills
 * EntryNames, which TestZipArchive uses as its reference, and DamageCopy needs the saved archive
 * and notes the entry that UnzipBroken expects to fail. Both unpacking steps share one extraction
 * folder and empty it of files first.
 */
#include "devtools/testers/ZipDebugger.h"

#include "engine/Application.h"
#include "foundation/zip/ZipFileFactory.h"
#include "foundation/zip/rarededoziri/ZipFile.h"
#include "runtime/Log.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/FileStream.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

using namespace Vessa::IO::Compression;

namespace {
void LogException(const std::exception& error)
{
    Log::Exception(error);
}

Bytes ReadToEnd(Stream& stream)
{
    Bytes content;
    // An empty block marks the end of the stream, so an empty file gives empty content.
    for (Bytes block = stream.ReadBytes(65536); !block.empty(); block = stream.ReadBytes(65536))
        content.insert(content.end(), block.begin(), block.end());
    return content;
}
}

std::string ZipDebugger::Base() const
{
    // The callers append names by plain concatenation, so BaseFolder has to end with a separator,
    // as "sdcard/data/" does.
    return Path::IsAbsolute(BaseFolder) ? BaseFolder : Path::Join(Application::Settings().DataFolder, BaseFolder);
}

std::unique_ptr<Stream> ZipDebugger::ZipStreamOpen(const std::string& entryName) const
{
    const std::string& path = EntryNames.at(entryName);
    if (!File::Exists(path))
        throw FileError("The file {} has gone", path);
    return std::make_unique<FileStream>(path);
}

void ZipDebugger::ZipStreamClose(const std::string&, std::unique_ptr<Stream> stream) const
{
    if (stream)
        stream->Close();
}

void ZipDebugger::MakeTestFiles()
{
    const std::string folder = Base() + "special";
    Directory::Create(folder);
    File::WriteAllText(Path::Join(folder, "notes.txt"), "Spring collection: linen, coral, sand.\n");
    Bytes pattern(96 * 1024);
    // The fixed seed gives the same bytes on every run.
    std::uint32_t state = 1;
    for (auto& byte : pattern) {
        // Unsigned arithmetic wraps at 32 bits, which is well defined. The top byte is taken
        // because the low bits of such a generator repeat after short periods. The first state is
        // 1015568748, whose top byte is 60.
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    File::WriteAllBytes(Path::Join(folder, "noise.bin"), pattern);
    std::string lines;
    // Row 40 reads "40,Dress 3,15", since 40 % 37 is 3 and 520 % 101 is 15. Such repeating text
    // packs well, unlike the noise above.
    for (int index = 0; index < 2000; ++index)
        lines += fmt::format("{},Dress {},{}\n", index, index % 37, index * 13 % 101);
    File::WriteAllText(Path::Join(folder, "stock.csv"), lines);
    Found("made 3 test files in special");
}

void ZipDebugger::TestZip()
{
    // Replaces whatever folder was set before.
    SearchPath = "special";
    Log::Info("Testing the zipper");
    const std::string source = Base() + SearchPath;
    // The old archive goes first, so that a failed run cannot leave it behind to be mistaken for
    // the new one.
    if (File::Exists(ArchivePath()))
        File::Delete(ArchivePath());
    // A missing folder counts as an empty one: the run goes on and reports 0 packed files.
    const std::vector<std::string> files =
        Directory::Exists(source) ? Directory::Files(source) : std::vector<std::string>{};
    Log::Info("Found files:{}", files.size());
    try {
        EntryNames = {};
        ZipWriter archive;
        for (const std::string& file : files) {
            Log::Info("Doing:{}", file);
            // The key is the bare file name, so entries lie at the top of the archive without a
            // folder.
            EntryNames.insert_or_assign(Path::FileName(file), file);
        }
        // Each file is opened, copied and closed only now, as the archive is made.
        for (const auto& [name, path] : EntryNames) {
            auto stream = ZipStreamOpen(name);
            archive.Add(name, ReadToEnd(*stream));
            ZipStreamClose(name, std::move(stream));
        }
        archive.Save(ArchivePath());
        Found(fmt::format("packed {} files of {}", EntryNames.size(), SearchPath));
    } catch (const std::exception& error) {
        LogException(error);
        Found(fmt::format("packing ended with: {}", error.what()));
    }
}

void ZipDebugger::PrepareExtraction(const std::string& archive) const
{
    // A missing archive is just logged here; the caller still goes on to read it.
    if (!File::Exists(archive))
        Log::Info("Unable to find the archive!!!");
    Directory::Create(ExtractionFolder());
    // Files left from an earlier run would otherwise be counted as intact by ExtractedIntact.
    for (const std::string& file : Directory::Files(ExtractionFolder()))
        File::Delete(file);
}

int ZipDebugger::ExtractedIntact() const
{
    // Compares with the source files as they are on disk now, so one edited after packing no
    // longer counts. A file that was not extracted doesn't count either.
    return static_cast<int>(std::ranges::count_if(EntryNames, [&](const auto& entry) {
        const std::string extracted = Path::Join(ExtractionFolder(), entry.first);
        return File::Exists(extracted) && File::ReadAllBytes(extracted) == File::ReadAllBytes(entry.second);
    }));
}

void ZipDebugger::TestZipArchive()
{
    Log::Info("Testing the archive");
    PrepareExtraction(ArchivePath());
    try {
        Log::Info("Zipfile to test:{}", ArchivePath());
        const auto archive = ZipFileFactory::Read(InflateMethod::ZLib, ArchivePath());
        Log::Info("Extracting to :{}", ExtractionFolder());
        archive->ExtractAll(ExtractionFolder());
        // The number is taken before Dispose, while the archive is still open.
        const auto entries = archive->Entries().size();
        archive->Dispose();
        const int intact = ExtractedIntact();
        // With 3 files packed, 2 intact is a fault. The number of entries is printed but not
        // judged.
        Found(
            fmt::format("unpacked {} entries, {} of {} packed files as they were", entries, intact, EntryNames.size()),
            intact != static_cast<int>(EntryNames.size()));
    } catch (const std::exception& error) {
        LogException(error);
        Found(fmt::format("unpacking ended with: {}", error.what()));
    }
}

void ZipDebugger::DamageCopy()
{
    // Overwriting gives a fresh copy on every run, so damage does not add up or cancel out, and
    // the good archive stays as it was.
    File::Copy(ArchivePath(), DamagedPath(), true);
    // The inflater's entries know where their data lies.
    const auto archive = RareDedoziri::ZipFile::Read(DamagedPath());
    const auto& entries = archive->Entries();
    if (entries.size() < 2)
        throw StateError("The archive has too few entries to damage one");
    // The second entry in the archive's order; with the three test files, one entry lies on either
    // side of it.
    const auto entry = entries[1].Cast<RareDedoziri::ZipEntry>();
    _damagedEntry = entry->FileName();
    // Offset and size are copied out while the archive is open, because the file is rewritten
    // after it is closed.
    const auto offset = entry->DataOffset();
    const auto size = entry->CompressedSize();
    archive->Dispose();
    Bytes bytes = File::ReadAllBytes(DamagedPath());
    // Flips bits in the middle half of the packed data. With offset 200 and size 1000, bytes 450
    // to 949 change. The entry's header and the archive's directory stay readable, so the damage
    // shows when the entry is extracted and not when the archive is opened. An entry of 0 or 1
    // packed bytes is left unchanged.
    for (auto index = offset + size / 4; index < offset + size * 3 / 4; ++index)
        bytes.at(static_cast<std::size_t>(index)) ^= 0x5A;
    File::WriteAllBytes(DamagedPath(), bytes);
    Found(fmt::format("damaged the data of {} in the copy", _damagedEntry));
}

void ZipDebugger::UnzipBroken()
{
    Log::Info("Testing the archive");
    PrepareExtraction(DamagedPath());
    std::vector<std::string> failed;
    int extracted = 0;
    try {
        Log::Info("Zipfile to test:{}", DamagedPath());
        const auto archive = ZipFileFactory::Read(InflateMethod::ZLib, DamagedPath());
        Log::Info("Extracting to :{}", ExtractionFolder());
        for (const auto& entry : archive->Entries()) {
            Log::Info("Extracting:{}", entry->FileName());
            // The inner handler keeps one bad entry from ending the loop; the outer one catches a
            // failure to open or list the archive.
            try {
                entry->Extract(ExtractionFolder());
                ++extracted;
            } catch (const std::exception& error) {
                Log::Info("Failed to extract:{}", entry->FileName());
                LogException(error);
                failed.push_back(entry->FileName());
            }
        }
        archive->Dispose();
    } catch (const std::exception& error) {
        LogException(error);
        Found(fmt::format("unpacking the damaged copy ended with: {}", error.what()));
    }
    // The reader traces each entry that it cannot read; that one was damaged on purpose.
    for (std::string& fault : Faults::Take())
        if (_damagedEntry.empty() || fault.find(_damagedEntry) == std::string::npos)
            Faults::Report(std::move(fault));
    // Exactly the damaged entry has to fail: no failure, a different entry or a second one is a
    // fault. When nothing was damaged in this session, any outcome is accepted.
    const bool asDamaged = _damagedEntry.empty() || failed == std::vector{_damagedEntry};
    Found(fmt::format("damaged copy: {} entries extracted, {} failed{}", extracted, failed.size(),
                      failed.empty() ? "" : " (" + failed.front() + ")"),
          !asDamaged);
}

DESCRIBE(ZipDebugger)
{
    Base<DevTester>();
    FIELDS(BaseFolder, SearchPath);
    METHODS(TestZip, TestZipArchive, UnzipBroken, MakeTestFiles, DamageCopy);
}
