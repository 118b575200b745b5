#pragma once

#include "engine/scene/Frame.h"
#include "runtime/time/TimeSpan.h"

#include <string>
#include <vector>

/// Measures, in real time, the frames that run while it lives.
class FrameStatistics {
public:
    FrameStatistics();

    /// One line of JSON. The times, in milliseconds, are of the frames since the last report.
    std::string Report();

private:
    void Resume();
    void Suspend();
    void FinishFrame();
    void NoteDrawing();

    std::vector<float> _logicTimes;
    std::vector<float> _drawTimes;
    TimeSpan _resumed;
    TimeSpan _logicInFrame;
    int _drawnFrames = 0;
    FrameHook _hooks[4];
};
