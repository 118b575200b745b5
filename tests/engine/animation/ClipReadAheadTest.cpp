#include "engine/animation/AnimationClip.h"
#include "engine/resources/Resources.h"
#include "runtime/io/File.h"
#include "support/engine/EngineTest.h"

#include <gtest/gtest.h>

namespace {

class ClipReadAheadTest : public EngineTest {
protected:
    static int ClipReads() { return Resources::Source().Reads(typeid(AnimationClip)); }
};

// The shipped clips of the characters' actions, read ahead, load as the files on the disk decode, and loading them
// reads nothing more; asking again for what has loaded reads nothing either.
TEST_F(ClipReadAheadTest, TheShippedActionClipsReadAheadLoadAsTheirFilesWithoutARead)
{
    AssetSource& source = Resources::Source();
    std::vector<std::string> paths;
    for (const std::string& path : source.PathsOf(typeid(AnimationClip)))
        if (path.starts_with("Animations/Dravel/"))
            paths.push_back(path);
    ASSERT_GE(paths.size(), 10u);

    source.ReadAhead<AnimationClip>("Animations/Dravel");
    source.WaitForReadAhead();
    EXPECT_EQ(source.FilesReadAhead(), paths.size());
    const int reads = ClipReads();
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const Handle<AnimationClip> clip = Resources::Load<AnimationClip>(path);
        ASSERT_TRUE(clip);
        const ClipData file = ClipData::Decode(Resources::ReadFile(path));
        EXPECT_EQ(clip->Wrap, file.Wrap);
        ASSERT_EQ(clip->Curves().size(), file.Curves.size());
        for (std::size_t i = 0; i < file.Curves.size(); ++i) {
            EXPECT_EQ(clip->Curves()[i].Path, file.Curves[i].Path);
            EXPECT_EQ(clip->Curves()[i].Property, file.Curves[i].Property);
            EXPECT_EQ(clip->Curves()[i].Values, file.Curves[i].Values);
        }
        ASSERT_EQ(clip->Events.size(), file.Events.size());
        for (std::size_t i = 0; i < file.Events.size(); ++i)
            EXPECT_EQ(clip->Events[i].FunctionName, file.Events[i].FunctionName);
        EXPECT_EQ(Resources::Load<AnimationClip>(path), clip);
    }
    EXPECT_EQ(ClipReads(), reads);
    EXPECT_EQ(source.FilesReadAhead(), 0u);

    source.ReadAhead<AnimationClip>("Animations/Dravel/");
    source.WaitForReadAhead();
    EXPECT_EQ(source.FilesReadAhead(), 0u);
}

// A clip read ahead loads from memory even once its file has gone; one outside the folder, or loaded before it was
// asked for, is read when it loads, as without.
TEST_F(ClipReadAheadTest, OnlyTheFolderIsReadAheadAndALoadTakesWhatWasRead)
{
    const std::string step = "<Clip wrap='Loop'><Curve path='Hips' property='localPosition.y' keys='0 0; 1 2'/></Clip>";
    AddResource("Steps/Ahead/Step.clip", step);
    AddResource("Steps/Ahead/Below/Turn.clip", step);
    AddResource("Steps/Elsewhere/Jump.clip", step);
    AssetSource& source = Resources::Source();
    ASSERT_TRUE(Resources::Load<AnimationClip>("Steps/Ahead/Below/Turn"));

    source.ReadAhead<AnimationClip>("steps/ahead");
    source.WaitForReadAhead();
    EXPECT_EQ(source.FilesReadAhead(), 1u);
    File::Delete(*Resources::FindFile("Steps/Ahead/Step.clip"));
    const int reads = ClipReads();
    const Handle<AnimationClip> clip = Resources::Load<AnimationClip>("Steps/Ahead/Step");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Wrap, WrapMode::Loop);
    EXPECT_FLOAT_EQ(clip->Length(), 1);
    EXPECT_EQ(ClipReads(), reads);
    EXPECT_EQ(source.FilesReadAhead(), 0u);

    EXPECT_TRUE(Resources::Load<AnimationClip>("Steps/Elsewhere/Jump"));
    EXPECT_EQ(ClipReads(), reads + 1);
}

}
