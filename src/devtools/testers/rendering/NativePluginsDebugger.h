#pragma once

#include "devtools/testers/DevTester.h"

class Texture2D;
namespace Ui {
class Picture;
}

/// Drives the texture codecs by hand: ETC1 encoding of every mip level, timed, with a PNG of what the driver decodes;
/// the PVRTC encoder timed against itself as a second codec would be; ETC1 pictures halved and quartered by
/// dropping blocks; the halving of every ETC1 texture alive; and a long loop of encodings. The three pictures stand
/// for the materials that show the results.
class NativePluginsDebugger : public DevTester {
public:
    NativePluginsDebugger() : DevTester("NativePluginsDebugger") {}

    /// Readable RGBA, with or without mip levels. When the scene gives none, the first frame paints a test card.
    Handle<Texture2D> TestTexture;
    Handle<Ui::Picture> TargetMat;
    Handle<Ui::Picture> TargetMat2;
    Handle<Ui::Picture> TargetMat3;
    /// How many encodings `DoManyTimesStart` runs.
    int Times = 500;

    void InitETC1();
    void CompressETC1();
    void CompressPVRTC();
    void TestTextureEncoding();
    void NewETC1ScaleTestFunction();
    void CheapETC1Scale();
    void DestroyAllTextures();
    /// Every second block of every second block row, the rows `width / 4` blocks long.
    static std::vector<uint8_t> HalfScaleETC1(std::span<const uint8_t> blocks, int width, int height);
    /// Halves every ETC1 texture alive; returns how many.
    int SearchAndReduce();
    void DoManyTimesStart();

    /// For a run with nobody at the keys: halves a wide and a tall ETC1 texture alive beside the others and checks
    /// each block that is left against the original.
    void ExpectWideAndTallHalved();
    /// Checks what `NewETC1ScaleTestFunction` shows.
    void ExpectScaledSizes();

protected:
    void OnFirstFrame() override;
    std::optional<Routine> RoutineOf(const std::string& command) override;

private:
    Texture2D& Source();
    Routine DoTest();
    void Show(const Handle<Ui::Picture>& target, const Handle<Texture2D>& texture);
    Handle<Texture2D> Shown(const Handle<Ui::Picture>& target) const;
};
