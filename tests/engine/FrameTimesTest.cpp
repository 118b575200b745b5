/*
 * Feeds the timer two entries a frame under one name, ends the frame, and reads from the captured
 * standard error what it printed.
 */
#include "engine/scene/FrameTimes.h"

#include <gtest/gtest.h>
#include <string>

namespace {

/// What the standard error took while `frames` frames each gave `part` a millisecond.
std::string ReportOf(int frames, bool on)
{
    FrameTimes::Enable(on);
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < frames; ++frame) {
        FrameTimes::Add("6c camera Widgets", 1.0);
        FrameTimes::Add("6c camera Widgets", 0.5);
        FrameTimes::EndFrame();
    }
    std::string report = testing::internal::GetCapturedStderr();
    // Timing is shared by the whole process, so it goes off again for whatever runs next. The last
    // test relies on this when it builds a part without switching timing off itself.
    FrameTimes::Enable(false);
    return report;
}

TEST(FrameTimes, ReportsTheAverageFrameOfEachPartOnceItHasItsFrames)
{
    EXPECT_EQ(ReportOf(FrameTimes::FramesAReport - 1, true), "");
    const std::string report = ReportOf(FrameTimes::FramesAReport, true);
    EXPECT_NE(report.find("over 150 frames"), std::string::npos) << report;
    EXPECT_NE(report.find("6c camera Widgets"), std::string::npos) << report;
    // The two entries of a frame add up, 1.0 + 0.5, and the sum is averaged over the frames, so it
    // stays 1.50.
    EXPECT_NE(report.find("1.50 ms"), std::string::npos) << report;
    // The next report starts afresh.
    EXPECT_EQ(report.find("3.00 ms"), std::string::npos) << report;
}

TEST(FrameTimes, OffCostsNoNameAndPrintsNothing)
{
    EXPECT_EQ(ReportOf(2 * FrameTimes::FramesAReport, false), "");
    bool named = false;
    {
        const FrameTimes::Part part([&] {
            named = true;
            return "never";
        });
    }
    EXPECT_FALSE(named);
}

}
