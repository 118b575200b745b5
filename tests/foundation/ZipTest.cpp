/*
 * Checks the archive readers against archives made by the system's zip program and by the
 * project's own writer. The fixture lays out a small folder tree, packs it with a shell command
 * and extracts the bytes through the factory, so that a test can compare the files that come out
 * or damage the bytes first. Failures are checked three ways: the error thrown, the fault
 * recorded, and what is left in the output folder. The last tests go below the archive, to the
 * inflater and the stream built on it.
 */
#include "foundation/zip/InflaterInputStream.h"
#include "foundation/zip/RareDedoziri.h"
#include "foundation/zip/ZipFileFactory.h"
#include "foundation/zip/quilletadapter/ZipFile.h"
#include "foundation/zip/rarededoziri/ZipFile.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/MemoryStream.h"
#include "support/Folders.h"

#include <gmock/gmock.h>

using namespace Vessa::IO::Compression;

namespace {

class Zip : public testing::Test {
protected:
    Zip()
    {
        // A fixed seed gives the same text on each run. The loop adds at most four characters at a
        // time, so the story has 70,000 to 70,003, and the false sizes used below, such as 100 and
        // 90,000, are surely wrong.
        Random random(3);
        while (Story.size() < 70'000)
            Story += std::to_string(random.Next(1000)) + " ";
        // The hollow folder stays empty, so it comes out of an archive only if folder entries are
        // extracted too.
        Directory::Create(Folder / "in/sub/hollow");
        File::WriteAllText(Folder / "in/sub/story.txt", Story);
        File::WriteAllText(Folder / "in/tiny", "0123456789");
    }

    Bytes MakeWithZip(const std::string& arguments)
    {
        // Runs inside the folder so that the entries get relative names. The old archive is
        // removed first because zip adds to one that exists, which would carry entries over from
        // an earlier call.
        EXPECT_EQ(std::system(("cd " + Folder / "in" + " && rm -f ../made.zip && zip -q " + arguments).c_str()), 0);
        return File::ReadAllBytes(Folder / "made.zip");
    }

    void Extract(Bytes archive)
    {
        MemoryStream stream(std::move(archive));
        // The archive reads from the stream by pointer, so the stream has to live until ExtractAll
        // is done.
        ZipFileFactory::Read(InflateMethod::RareDedoziri, "test.zip", &stream)->ExtractAll(Out);
    }

    std::vector<std::string> Extracted() const
    {
        // A failed extraction may not have made the folder at all, which counts as no files.
        return Directory::Exists(Out) ? Directory::Files(Out, "*", Directory::Search::Recursive)
                                      : std::vector<std::string>();
    }

    TemporaryFolder Folder;
    // Two levels deep, so a name that climbs one level lands in "out", still inside the temporary
    // folder, where a test can look for it. It is built from Folder and must stay declared after
    // it.
    std::string Out = Folder / "out/deep";
    std::string Story;
};

}

TEST_F(Zip, ReadsWhatTheZipProgramMakes)
{
    // In turn: deflated, stored, with forced Zip64 fields, and written to a pipe, where zip cannot
    // go back to fill in the sizes and puts them after the data.
    for (const char* arguments :
         {"-r ../made.zip .", "-0 -r ../made.zip .", "-fz -r ../made.zip .", "-r - . | cat > ../made.zip"}) {
        SCOPED_TRACE(arguments);
        // Files left by the round before would otherwise pass for extracted ones.
        Directory::Delete(Out, true);
        Extract(MakeWithZip(arguments));
        EXPECT_EQ(File::ReadAllText(Out + "/sub/story.txt"), Story);
        EXPECT_EQ(File::ReadAllText(Out + "/tiny"), "0123456789");
        EXPECT_TRUE(Directory::Exists(Out + "/sub/hollow"));
    }
}

TEST_F(Zip, ReadersOfOneArchiveDoNotDisturbEachOther)
{
    MakeWithZip("../made.zip sub/story.txt tiny");
    const auto archive = ZipFileFactory::Read(InflateMethod::ZLib, Folder / "made.zip");
    const auto story = archive->Entries().at(0)->OpenReader();
    const auto tiny = archive->Entries().at(1)->OpenReader();
    // The readers are open by now and must go on working without the archive.
    archive->Dispose();
    // The story is read in two parts with all of the other entry between them, so a position
    // shared by the readers would spoil the second part.
    EXPECT_EQ(AsText(story->ReadBytes(5)), Story.substr(0, 5));
    EXPECT_EQ(tiny->ReadTextToEnd(), "0123456789");
    EXPECT_EQ(story->ReadTextToEnd(), Story.substr(5));
    EXPECT_EQ(story->Position(), story->Length());
    EXPECT_THAT([] { ZipFileFactory::Read(InflateMethod(2), ""); },
                testing::ThrowsMessage<ArgumentError>("Not supported inflate method 2"));
}

TEST_F(Zip, ACutOffArchiveFailsAndLeavesNothing)
{
    const Bytes whole = MakeWithZip("../made.zip sub/story.txt");
    // An archive's directory and end record come last, so even one missing byte must be noticed.
    // The cuts run from nothing at all, through the middle of the data, to that single byte.
    for (const size_t length : {size_t(0), size_t(10), whole.size() / 2, whole.size() - 30, whole.size() - 1})
        EXPECT_THROW(Extract(Bytes(whole.begin(), whole.begin() + length)), FormatError) << length;
    EXPECT_THAT(Extracted(), testing::IsEmpty());
}

TEST_F(Zip, FalseSizesAndChecksumsFailAndLeaveNothing)
{
    // Byte offsets of three four-byte fields within an entry's record in the central directory.
    constexpr int Checksum = 16, Compressed = 20, Uncompressed = 24;
    for (const char* level : {"-0", "-9"}) {
        const Bytes whole = MakeWithZip(level + std::string(" ../made.zip sub/story.txt"));
        // The search goes from the back because the directory follows the data, which could hold
        // the same four bytes by chance.
        const size_t record = AsText(whole).rfind("PK\1\2");
        for (const auto& [field, value] : {std::pair{Checksum, 1},
                                           {Compressed, 100},
                                           {Compressed, 1 << 30},
                                           {Uncompressed, 0},
                                           {Uncompressed, 100},
                                           {Uncompressed, 90'000},
                                           {Uncompressed, 1 << 30}}) {
            // A new copy for each round, so only one field is false at a time. The entry's local
            // header and its data stay true.
            Bytes lying = whole;
            std::memcpy(&lying.at(record + field), &value, sizeof value);
            EXPECT_THROW(Extract(lying), FormatError) << level << " " << field << " " << value;
            // Exactly one fault in each round: Take also empties the list, or the second round
            // would find two.
            EXPECT_THAT(Faults::Take(), testing::ElementsAre(testing::HasSubstr("ZipEntry sub/story.txt:")));
            EXPECT_THAT(Extracted(), testing::IsEmpty());
            MemoryStream archive(std::move(lying)), target;
            // The other reader has to refuse the same bytes, here when extracting to a stream. It
            // records no fault of its own, which the next round's count would show.
            EXPECT_THROW(QuilletAdapter::ZipFile::Read("lying.zip", &archive)->Entries().at(0)->Extract(target),
                         FormatError)
                << level << " " << field << " " << value;
        }
    }
}

TEST_F(Zip, NamesCannotLeaveTheFolder)
{
    const auto archiveOf = [](const std::string& name) {
        ZipWriter writer;
        writer.AddText("harmless", "x");
        writer.AddText(name, "x");
        return writer.ToBytes();
    };
    // The entries before it are whole; the one that would leave makes nothing, and the extraction ends there.
    for (const auto& name : {std::string("../evil"), std::string("a/../../evil"), "/" + Folder / "out/evil"}) {
        // The first two names both resolve to out/evil, one level above Out: "a/../../evil" goes
        // down one and up two. The third spells out that same place from the root.
        EXPECT_THROW(Extract(archiveOf(name)), FileError) << name;
        EXPECT_FALSE(File::Exists(Folder / "out/evil"));
        EXPECT_THAT(Extracted(), testing::ElementsAre(Out + "/harmless"));
        EXPECT_THAT(Faults::Take(), testing::ElementsAre(testing::HasSubstr("leads out of"))) << name;
    }
    // One leading slash alone does not make a name leave: it is dropped and the file lands in Out.
    Extract(archiveOf("/rooted"));
    EXPECT_TRUE(File::Exists(Out + "/rooted"));
}

TEST_F(Zip, AHandlerCancelsAfterThePresentEntry)
{
    ZipWriter writer;
    for (const char* name : {"1", "2", "3", "4", "5"})
        writer.AddText(name, name);
    writer.Save(Folder / "five.zip");
    const auto archive = RareDedoziri::ZipFile::Read(Folder / "five.zip");
    std::vector<int> kinds;
    archive->ExtractProgress.Add([&](ExtractProgressEventArgs& progress) {
        kinds.push_back(static_cast<int>(progress.EventType));
        // Assigned at every event, so it is true only before the second entry, when one has been
        // extracted, and false again afterwards. The extraction ends all the same.
        progress.Cancel =
            progress.EventType == ZipProgressEventType::Extracting_BeforeExtractEntry && progress.EntriesExtracted == 1;
    });
    archive->ExtractAll(Out);
    // The second entry is still finished after the cancel and the closing event still comes, so
    // two of the five files exist.
    EXPECT_THAT(kinds, testing::ElementsAre(21, 17, 18, 17, 18, 22));
    EXPECT_EQ(Extracted().size(), 2u);
}

TEST_F(Zip, ThePlainInflaterEndsWhenItsInputDoes)
{
    using namespace RareDedoziri;
    // The callbacks capture nothing; each inflation's input and output reach them through the
    // handle.
    struct Pipe {
        MemoryStream In;
        std::string Out{};
    };
    const auto inflate = [](Pipe& pipe) {
        const auto fill = [](uint8_t* buffer, int size, void* handle, int& count, bool& hasMore) {
            count = static_cast<int>(static_cast<Pipe*>(handle)->In.Read({buffer, static_cast<size_t>(size)}));
            // Sets the flag and returns true even when nothing was read, so the inflater is never
            // told that the input is over and has to find the end itself.
            return hasMore = true;
        };
        const auto take = [](const uint8_t* buffer, int count, void* handle) {
            static_cast<Pipe*>(handle)->Out.append(buffer, buffer + count);
            return true;
        };
        return raw_inflate_callback_to_callback(fill, 100, take, 1000, &pipe, true);
    };
    const Bytes archive = MakeWithZip("../made.zip sub/story.txt");
    const ZipReader reader(archive);
    const auto data = archive.begin() + reader.DataOffset(reader.Entries().at(0));

    // Runs on to the end of the archive, past the entry's data: the inflater must stop at the end
    // of the deflated stream and not take in the directory behind it.
    Pipe whole{MemoryStream(Bytes(data, archive.end()))};
    EXPECT_EQ(inflate(whole), RareDedoziriStatus::Done);
    EXPECT_EQ(whole.Out, Story);
    // After 500 bytes the reads give 0 while more is still promised. This must end as a failure,
    // not as a wait for more.
    Pipe cut{MemoryStream(Bytes(data, data + 500))};
    EXPECT_EQ(inflate(cut), RareDedoziriStatus::Failed);
}

TEST_F(Zip, TheInflatingStreamReadsOnlyItsEntryAndHoldsItToItsLength)
{
    using namespace RareDedoziri;
    const Bytes archive = MakeWithZip("-9 ../made.zip sub/story.txt");
    const auto entry = RareDedoziri::ZipFile::Read(Folder / "made.zip")->Entries().at(0).Cast<RareDedoziri::ZipEntry>();
    const auto offset = entry->DataOffset();
    const auto compressed = entry->CompressedSize();
    std::vector<std::string> errors;
    // A static hook that refers to the local list, so it is cleared at the end of the test, before
    // the list goes.
    InflaterInputStream::ErrorFunction = [&](const std::string&, const std::string& message,
                                             const std::vector<std::string>& arguments) {
        errors.push_back(message + " " + arguments.at(0));
    };

    MemoryStream base(archive);
    base.SetPosition(offset);
    {
        InflaterInputStream whole(base, compressed, std::ssize(Story), true, false);
        // Larger than the story, so one Read can return all of it and the next must return 0.
        Bytes buffer(100'000);
        EXPECT_EQ(whole.Read(buffer), Story.size());
        EXPECT_EQ(AsText(ByteSpan(buffer).first(Story.size())), Story);
        EXPECT_EQ(whole.Read(buffer), 0u);
        EXPECT_EQ(whole.Position(), whole.Length());
        // The stream takes exactly the entry's bytes from its base, leaving the base at whatever
        // follows.
        EXPECT_EQ(base.Position(), offset + compressed);
        EXPECT_THROW(whole.SetPosition(0), NotSupportedError);
    }
    EXPECT_TRUE(errors.empty());

    Bytes damaged = archive;
    // The first third stays whole, so inflating begins well and meets the damage only on the way.
    // XOR with a value other than 0 changes every byte it touches.
    for (auto index = offset + compressed / 3; index < offset + compressed / 2; ++index)
        damaged.at(static_cast<size_t>(index)) ^= 0x5A;
    MemoryStream damagedBase(damaged);
    // Cut off, damaged, and unpacking to more than its stated length.
    for (const auto& [source, input, output] : {std::tuple{&base, compressed / 2, std::ssize(Story)},
                                                {&damagedBase, compressed, std::ssize(Story)},
                                                {&base, compressed, std::ssize(Story) - 1}}) {
        // The rounds share their sources, and each leaves its source moved on.
        source->SetPosition(offset);
        InflaterInputStream stream(*source, input, output, true, true);
        EXPECT_THROW(stream.ReadToEnd(), InflateUnsupportedException) << input << " " << output;
        // After the failure the stream gives nothing more, and its position never passes the
        // stated length.
        EXPECT_EQ(stream.ReadBytes(10).size(), 0u);
        EXPECT_LE(stream.Position(), output);
    }
    EXPECT_THAT(errors, testing::Each("EndInflate error: {0} Failed"));
    // Each also passes on an empty list, so the count is needed. Three streams give three errors:
    // reading on after a failure reports nothing new.
    EXPECT_EQ(errors.size(), 3u);
    InflaterInputStream::ErrorFunction = nullptr;
}

TEST_F(Zip, AnInflatedEntryIsReadFromTheArchivesStream)
{
    RareDedoziri::RareDedoziriWrapper::InitLibrary();
    for (const char* level : {"-0", "-9"}) {
        MemoryStream archive(MakeWithZip(level + std::string(" ../made.zip sub/story.txt tiny"))), target;
        const auto zip = ZipFileFactory::Read(InflateMethod::RareDedoziri, "made.zip", &archive);
        // A stored entry's window does not hold its reader back: it is read to its length.
        const auto reader = zip->Entries().at(0)->OpenReader();
        // Compared inside EXPECT_TRUE so that a failure prints the level and not two texts of
        // 70,000 characters.
        EXPECT_TRUE(AsText(reader->ReadBytes(static_cast<size_t>(reader->Length()))) == Story) << level;
        // Both entries come from one stream, which the first reader has moved and still uses, so
        // the extraction has to find its own start.
        zip->Entries().at(1)->Extract(target);
        EXPECT_EQ(AsText(target.Data()), "0123456789");
    }
}
