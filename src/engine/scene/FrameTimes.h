#pragma once

#include <string>
#include <string_view>

/// Where a frame's processor time goes, for `--frame-times`: the time of the whole process (the driver's threads
/// with the main one) in each part of the frame, summed over a number of frames and printed to the standard error as
/// the average of a frame. While on, each part of the drawing waits for the driver to finish it, so that its threads'
/// time counts in that part: the frame costs what it did, but takes longer.
class FrameTimes {
public:
    FrameTimes() = delete;

    /// How many frames each report is of.
    static constexpr int FramesAReport = 150;

    static void Enable(bool on);
    static bool On();
    /// Adds the time since the last mark of this frame to `part`.
    static void Mark(std::string_view part);
    /// Adds `milliseconds` to `part`.
    static void Add(std::string_view part, double milliseconds);
    /// Adds `count` to what is counted as `what` in the frame, as the squares that it drew in: the report gives each
    /// such count's average a frame after the times.
    static void Count(std::string_view what, double count);
    /// Ends the frame, and prints the report once it has the frames it is of.
    static void EndFrame();
    /// The processor time of the whole process, in milliseconds.
    static double ProcessMilliseconds();

    /// Adds its own lifetime to a part. Its name is made only while the times are on.
    class Part {
    public:
        template <class Name> explicit Part(const Name& name)
        {
            if (On()) {
                _name = std::string(name());
                _start = ProcessMilliseconds();
            }
        }
        Part(const Part&) = delete;
        Part& operator=(const Part&) = delete;
        ~Part();

    private:
        std::string _name;
        double _start = 0;
    };
};
