/*
 * Exercises paths, whole-file operations and binary streams, mostly on real files in a temporary
 * folder that each test makes for itself. Failures must surface as FileError, whether from an
 * escaping path, an occupied target, a short read or a full disk.
 */
#include "runtime/Error.h"
#include "runtime/io/Binary.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/FileStream.h"
#include "runtime/io/MemoryStream.h"
#include "runtime/io/Path.h"
#include "runtime/io/TemporaryDirectory.h"

#include <gmock/gmock.h>

TEST(Path, JoinsAndSplits)
{
    EXPECT_EQ(Path::Join("a/", "", "b", "c"), "a/b/c");
    EXPECT_EQ(Path::Join("a", "/b"), "/b");
    EXPECT_EQ(Path::FileNameWithoutExtension("a.b/c.tar.gz"), "c.tar");
    EXPECT_EQ(Path::Extension("a.b/c"), "");
    // The last one enters b first: its first ".." only undoes b, and the second leaves a.
    for (const char* escape : {"../x", "/x", "b/../../x"})
        EXPECT_THROW(Path::JoinInside("a", escape), FileError);
}

TEST(File, MovingNeverOverwritesAndDeletingIsSilent)
{
    const TemporaryDirectory folder;
    File::WriteAllText(folder / "bundle-1.json", "one");
    File::WriteAllText(folder / "other.json", "two");
    EXPECT_THROW(File::Move(folder / "other.json", folder / "bundle-1.json"), FileError);
    EXPECT_EQ(File::ReadAllText(folder / "bundle-1.json"), "one");
    File::Delete(folder / "missing");
    // A folder cannot be unlinked: a leftover that stays is told of, not thrown.
    Directory::Create(folder / "stuck");
    EXPECT_THROW(File::Delete(folder / "stuck"), FileError);
    EXPECT_NO_THROW(File::DeleteLeftover(folder / "stuck"));
    File::Move(folder / "other.json", folder / "bundle-2.json");
    File::Copy(folder / "bundle-2.json", folder / "copy.json");
    // The order is checked as well as the names; copy.json must not match the pattern.
    EXPECT_THAT(Directory::Files(folder.Path(), "bundle-*.json"),
                testing::ElementsAre(folder / "bundle-1.json", folder / "bundle-2.json"));
}

TEST(FileStream, CarriesBinaryTextsAndReportsAFullDisk)
{
    const TemporaryDirectory folder;
    FileStream stream(folder / "data", FileMode::Create);
    Binary::WriteText(stream, std::string(300, 'x'));
    // The length goes first, seven bits to a byte, low bits first: 300 is 2 * 128 + 44, giving
    // 0xac (44 with the continuation bit) and 0x02. Two bytes and 300 characters make 302.
    EXPECT_EQ(stream.Length(), 302);
    stream.SetPosition(0);
    EXPECT_EQ(Binary::Read<uint16_t>(stream), 0x02ac);
    stream.SetPosition(0);
    EXPECT_EQ(Binary::ReadText(stream), std::string(300, 'x'));
    // ReadText has consumed everything, so nothing is left for an int.
    EXPECT_THROW(Binary::Read<int>(stream), FileError);

    MemoryStream bigEndian(Bytes{0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xff, 0xfe, 0xfd, 0xfc, 0x12});
    EXPECT_EQ(Binary::ReadBigEndian<int64_t>(bigEndian), int64_t(0x8001020304050607));
    EXPECT_EQ(Binary::ReadBigEndian<uint32_t>(bigEndian), 0xfffefdfcU);
    // Twelve of the thirteen bytes are read, and the one left is too short for an int16_t.
    EXPECT_THROW(Binary::ReadBigEndian<int16_t>(bigEndian), FileError);
    bigEndian.SetPosition(8);
    EXPECT_EQ(Binary::ReadBigEndian<int16_t>(bigEndian), -2);
    bigEndian.SetPosition(0);
    EXPECT_EQ(Binary::ReadBigEndian<int32_t>(bigEndian), int32_t(0x80010203));

    // On Linux every write to /dev/full fails for want of space.
    EXPECT_THROW(File::AppendAllText("/dev/full", "x"), FileError);
}
