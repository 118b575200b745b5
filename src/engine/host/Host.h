#pragma once

#include "engine/host/DataFolderLock.h"
#include "engine/host/Options.h"
#include "engine/host/Window.h"
#include "engine/render/Image.h"
#include "engine/scene/Frame.h"
#include "runtime/Heap.h"

#include <climits>

/// What the host must know of the game that it runs.
struct GameDescription {
    std::string Title;
    /// In content/scenes.
    std::string FirstScene;
    /// Shipped pictures that the first frame shows, by their file names: they are decoded while the window opens.
    std::vector<std::string> FirstPictures;
    Image Icon;
};

/// Runs a game on the desktop, from the command line to the exit status.
class Host {
public:
    /// 0 for a clean run, 1 for any failure and 2 for a bad command line, each with one line on standard error.
    static int Main(int count, const char* const* arguments, const GameDescription& game);

private:
    Host(Options options, const GameDescription& game);
    ~Host();

    /// A script, or the automatic player: both play on the virtual clock.
    bool IsScripted() const;
    void StartClockAndRandomness() const;
    void Run(const std::string& firstScene);
    void PlayInRealTime();
    void PlayScript();
    void HandleEvents();
    void CheckFaults() const;
    std::string SaveFailureShot() const;
    /// How the window stood at the end of the last run, or at the size that suits the display.
    WindowState RememberedState() const;

    Options _options;
    DataFolderLock _lock;
    std::optional<Window> _window;
    HeapTrimmer _heapTrimmer{std::chrono::seconds(1)};
    /// Frames drawn by the last frame's end, and whether that frame drew.
    int _drawnFrames = 0;
    bool _drew = false;
    /// After each frame: what closed screens, decoded pictures and the driver free stays resident in the heaps until
    /// given back, and day 1's peak was some 3 to 10 MiB higher without it. A frame drawn alone, as a shot without a
    /// window is, leaves the driver's working memory for its draws (some 12 MB for the boutique) freed in the main
    /// heap, which is given back right after it.
    void TrimHeap();
    FrameHook _heapTrim{FramePhase::Present, [this] { TrimHeap(); }, INT_MAX};
};
