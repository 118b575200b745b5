#pragma once

#include "engine/script/FrameStatistics.h"
#include "engine/script/ScriptLine.h"
#include "engine/script/TargetQuery.h"
#include "runtime/Random.h"

#include <iosfwd>
#include <map>
#include <optional>

/// Plays scripts against the running game, through the real input and hit test. docs/engine.md lists the commands.
/// The first failure throws a ScriptError.
class ScriptPlayer {
public:
    /// `runFrame` runs one frame on the virtual clock. `tree` and `stats` write to `output`. The monkey draws its
    /// moves from `seed`, or from the shared source without one.
    ScriptPlayer(std::function<void()> runFrame, std::ostream& output, std::optional<int64_t> seed = std::nullopt);

    /// Each line is played as soon as it is read. Includes are relative to the folder of `name`.
    void Play(std::istream& script, const std::string& name);
    void PlayFile(const std::string& path);

private:
    void Execute(const ScriptLine& line);
    void Wait(const ScriptLine& line);
    void Gone(const ScriptLine& line);
    /// Taps the target once a touch reaches it; with an else, plays the command instead when none shows, or none
    /// does any longer, as a shopper's bubble that goes before the tap.
    void Tap(const ScriptLine& line);
    /// Taps the target, then the same place again at once, as a quick player taps twice.
    void DoubleTap(const ScriptLine& line);
    /// Taps what the target names, one after another, until none shows.
    void TapEach(const ScriptLine& line);
    /// Taps the first of the targets whose middle a touch reaches, as the first of some floor squares that no piece
    /// covers, waiting a little for one; fails when none comes free.
    void TapFirst(const ScriptLine& line);
    void TapFloor(const ScriptLine& line);
    /// Taps where the first of the targets shows with nothing at all to take a touch, as the menu bar behind a screen
    /// that keeps its taps off; fails when one of them takes the touch itself, or none shows so within a little while.
    void TapBlocked(const ScriptLine& line);
    /// Taps the middle of where the target shows, whatever takes the touch there, waiting a little for it to show: a
    /// gull on a wall, which hears every tap and leaves it to the wall.
    void TapThrough(const ScriptLine& line);
    /// Waits a little for the target to show whole on the screen with nothing of the interface over it but what the
    /// targets after the time name.
    void Clear(const ScriptLine& line);
    /// Plays the rest of the line when the target shows, and nothing when it does not.
    void If(const ScriptLine& line);
    /// Plays the rest of the line again and again while the target does not show, and fails when it still does not
    /// after so many rounds: what the game brings about by its own draws, as a set completed by opening boxes.
    void Until(const ScriptLine& line);
    /// Plays the arguments from this one on as a command of their own.
    void PlayFrom(const ScriptLine& line, size_t first);
    void Hold(const ScriptLine& line);
    void Drag(const ScriptLine& line);
    void Zoom(const ScriptLine& line);
    void Wheel(const ScriptLine& line);
    void Turn(const ScriptLine& line);
    std::optional<Vector2> FreePlaceNearMiddle(std::string& obstacle);
    void Type(const ScriptLine& line);
    void Back(const ScriptLine& line);
    void PressKey(const ScriptLine& line);
    void Expect(const ScriptLine& line);
    /// Fails when a target that shows stands elsewhere than at the last `still` that found it, and notes where each
    /// that shows stands now.
    void Still(const ScriptLine& line);
    void Run(const ScriptLine& line);
    void Away(const ScriptLine& line);
    void Include(const ScriptLine& line);
    void Shot(const ScriptLine& line);
    void Draws(const ScriptLine& line);
    /// COUNT shots SECONDS apart, numbered from FILE-001.
    void Strip(const ScriptLine& line);
    /// The window, or the headless screen, takes another size.
    void Size(const ScriptLine& line);
    void Tree(const ScriptLine& line);
    void Note(const ScriptLine& line);
    void Stats(const ScriptLine& line);
    /// COUNT frames of a drag that turns the camera, each followed by the same world drawn by a plain program.
    void SideBySide(const ScriptLine& line);
    /// COUNT frames drawn as a window at rest draws them, each compared with the same frame drawn whole.
    void AtRest(const ScriptLine& line);
    void Monkey(const ScriptLine& line);

    enum class MonkeyMove { Touched, Other, NothingToTouch };
    MonkeyMove PlayMonkeyMove(const std::vector<TargetQuery>& avoided);

    void RunFrames(int count);
    bool RunUntil(const std::function<bool()>& condition, double seconds);
    void DeliverInput();
    /// Waits up to `patience` seconds for a place where a touch reaches the target, for a tap or for a drag.
    Vector2 Press(const TargetQuery& target, double patience, bool forDrag = false);
    /// The same, but a target that stops showing while it is waited for is not pressed: nothing, then.
    std::optional<Vector2> PressWhileShown(const TargetQuery& target, double patience);
    std::optional<Vector2> WaitForTouchPoint(const TargetQuery& target, double patience, std::string& obstacle,
                                             bool whileShown, bool forDrag = false);
    void PressAt(Vector2 point);
    void Release();

    std::function<void()> _runFrame;
    std::ostream& _output;
    std::vector<std::string> _openScripts;
    FrameStatistics _statistics;
    Random _monkeyRandom;
    /// The middle of each target of `still`, by its text, where it last showed.
    std::map<std::string, Vector2> _stillPlaces;
};
