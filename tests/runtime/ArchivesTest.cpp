/*
 * Checks gzip and zip code against the system's gzip, gunzip and unzip, so that a mistake shared
 * by compressor and decompressor cannot pass unseen. Both tests need those programs on the path.
 */
#include "runtime/Error.h"
#include "runtime/formats/Gzip.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/File.h"
#include "support/Folders.h"

#include <gtest/gtest.h>

TEST(Archives, GzipAgreesWithTheProgramAndRefusesEveryCut)
{
    const TemporaryFolder folder;
    const Bytes content = ToBytes(std::string(65536, 'x'));
    const Bytes compressed = Gzip::Compress(content);
    File::WriteAllBytes(folder / "a.gz", compressed);
    // gunzip replaces a.gz with a, and gzip then makes a.gz anew, so the bytes read below are the
    // program's work.
    ASSERT_EQ(std::system(("cd " + folder.Path() + " && gunzip a.gz && gzip a").c_str()), 0);
    EXPECT_EQ(Gzip::Decompress(File::ReadAllBytes(folder / "a.gz")), content);
    // Starts at length 0, so empty input must throw too.
    for (size_t length = 0; length < compressed.size(); ++length)
        EXPECT_THROW(Gzip::Decompress(ByteSpan(compressed).first(length)), FormatError) << length;
}

TEST(Archives, UnzipReadsWhatIsWritten)
{
    const TemporaryFolder folder;
    ZipWriter writer;
    EXPECT_TRUE(ZipReader(writer.ToBytes()).Entries().empty());
    writer.AddText("logs/day.csv", "a,b\n");
    writer.Add("raw.bin", {1, 2, 3}, ZipWriter::Compression::Store);
    writer.AddText("empty", "");
    writer.Save(folder / "out.zip");

    ASSERT_EQ(std::system(("cd " + folder.Path() + " && unzip -q out.zip").c_str()), 0);
    EXPECT_EQ(File::ReadAllText(folder / "logs/day.csv"), "a,b\n");
    EXPECT_EQ(File::Length(folder / "empty"), 0);
    const ZipReader reader(folder / "out.zip");
    // Stored data lies in the archive unchanged, so two past its offset is the third byte, 3.
    EXPECT_EQ(writer.ToBytes().at(reader.DataOffset(*reader.Find("raw.bin")) + 2), 3);
}
