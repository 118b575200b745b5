#pragma once

#include "devtools/testers/DevTester.h"
#include "runtime/OrderedMap.h"

class Stream;

/// Tests the zip archives of the game: packs every file of one folder into an archive whose files are read from disk
/// only while it is saved, unpacks it again, and unpacks a damaged copy entry by entry to see which entries survive.
/// The folders lie under `BaseFolder`, which stands for the device's external storage.
class ZipDebugger : public DevTester {
public:
    ZipDebugger() : DevTester("ZipDebugger") {}

    /// Relative to the data folder.
    std::string BaseFolder = "sdcard/data/";
    /// The folder to pack; `TestZip` sets it to "special".
    std::string SearchPath;
    /// The file of each entry, by the entry's name.
    OrderedMap<std::string, std::string> EntryNames;

    void TestZip();
    void TestZipArchive();
    void UnzipBroken();
    /// Fills the folder "special" with a few files of text and of bytes, for a run with nobody at the keys.
    void MakeTestFiles();
    /// Copies the archive to the damaged copy and spoils the data of its second entry.
    void DamageCopy();

    /// Existing files only.
    std::unique_ptr<Stream> ZipStreamOpen(const std::string& entryName) const;
    void ZipStreamClose(const std::string& entryName, std::unique_ptr<Stream> stream) const;

private:
    std::string Base() const;
    std::string ArchivePath() const { return Base() + "Test.zip"; }
    std::string DamagedPath() const { return ArchivePath() + "-"; }
    std::string ExtractionFolder() const { return Base() + "Funky"; }
    /// Logs a missing archive, and empties the extraction folder of its files.
    void PrepareExtraction(const std::string& archive) const;
    /// How many of the packed files lie in the extraction folder as they were packed.
    int ExtractedIntact() const;

    std::string _damagedEntry;
};
