/*
 * Plays scripts against the running game. Play reads a file line by line, Execute finds the
 * command in a table, and the command posts input events and runs frames through the callback
 * until the events are taken or a condition holds. Limits in seconds are turned into counts of
 * frames, so waiting does not depend on how fast the machine is. A command fails by throwing, and
 * Play puts the file and line before the message. The stack of open scripts, the places noted by
 * "still" and the monkey's random numbers outlive a single line.
 */
#include "engine/script/ScriptPlayer.h"

#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/host/Options.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/PlainDrawing.h"
#include "engine/render/gl/Gl.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/script/VirtualFrames.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/ScopeExit.h"
#include "runtime/formats/Json.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <SDL_video.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iterator>
#include <sstream>

namespace {

// How long "wait" and "gone" go on when the line names no time.
constexpr double DefaultWaitSeconds = 30;
/// Like a player, a script gives a panel time to slide in and a number time to count up.
constexpr double PatienceSeconds = 2;
/// What still moves after this many frames is tapped on the move.
constexpr int SettlingFrames = 20;
// A drag moves the pointer in this many equal steps, so that the game sees a path and not one
// jump.
constexpr int DragFrames = 12;
constexpr int RestFramesAfterDrag = 4;
// Counts the outermost script too, so a script at the sixteenth level can include no other.
constexpr size_t DeepestInclude = 16;
/// A target that still shows after this many taps does not go away when tapped.
constexpr int MostTapsOfEach = 40;
// Stands for "no upper limit" in the command table.
constexpr size_t Any = 1000;
/// The monkey gives up on a game where nothing can be touched for this long.
constexpr double DeadEndSeconds = 60;
/// A long run of the monkey tells how far it has come every so many moves.
constexpr int MonkeyReportEvery = 1000;

void SaveShot(const std::string& file)
{
    const std::string path = Path::Full(file);
    Directory::Create(Path::DirectoryName(path));
    Graphics::SaveScreenshot(path);
}

/// Where "TARGET [SECONDS] else COMMAND..." has its else: 1 or 2, or 0 for none. Fails for a line that is neither that
/// nor "TARGET [SECONDS]".
size_t ElseIn(const ScriptLine& line, std::string_view usage)
{
    // A quoted "else" is an ordinary word, so a text can still read so.
    const auto isElse = [&](size_t index) {
        return index < line.Arguments.size() && line.Arguments[index].Text == "else" && !line.Arguments[index].IsQuoted;
    };
    // The else can only stand right after the target or after the seconds: "tap A else back" gives
    // 1, and "tap A 5 else back" gives 2.
    const size_t otherwise = isElse(1) ? 1 : 2;
    // Refuses "tap A 5 6", which has a third word that is no else, and "tap A else", where no
    // command follows.
    if ((line.Arguments.size() > otherwise && !isElse(otherwise)) || line.Arguments.size() == otherwise + 1)
        throw FormatError("it takes {}", usage);
    return line.Arguments.size() > otherwise ? otherwise : 0;
}

}

// With a seed the monkey draws the same sequence of numbers again. The output stream is not copied
// and must outlive the player.
ScriptPlayer::ScriptPlayer(std::function<void()> runFrame, std::ostream& output, std::optional<int64_t> seed)
    : _runFrame(std::move(runFrame)), _output(output), _monkeyRandom(seed ? Random(*seed) : Random())
{
}

// Blank lines and comments are counted as well, so the number in a message is the line in the
// file.
void ScriptPlayer::Play(std::istream& script, const std::string& name)
{
    _openScripts.push_back(name);
    // Runs on a throw too, so the top of the stack is the script being played, which Include
    // relies on.
    const ScopeExit close([this] { _openScripts.pop_back(); });
    std::string text;
    for (int number = 1; std::getline(script, text); ++number) {
        try {
            if (const ScriptLine line = ScriptLine::Parse(text); !line.Command.empty())
                Execute(line);
        } catch (const ScriptError&) {
            // An error from an included script already names its own file and line; wrapping it
            // again would put the including line before it.
            throw;
        } catch (const std::exception& error) {
            throw ScriptError("{}:{}: {}: {}", name, number, Strings::Trim(text), error.what());
        }
    }
}

// The path doubles as the script's name: it appears in messages, and includes are looked up beside
// it.
void ScriptPlayer::PlayFile(const std::string& path)
{
    std::istringstream script(File::ReadAllText(path));
    Play(script, path);
}

void ScriptPlayer::Execute(const ScriptLine& line)
{
    // Least and Most count the words after the command. Where the last word of a usage may repeat,
    // the command itself checks the rest of the form.
    static constexpr struct Command {
        std::string_view Name;
        std::string_view Usage;
        size_t Least;
        size_t Most;
        void (ScriptPlayer::*Play)(const ScriptLine&);
    } commands[] = {
        {"wait", "TARGET [SECONDS] [else COMMAND...]", 1, Any, &ScriptPlayer::Wait},
        {"gone", "TARGET [SECONDS]", 1, 2, &ScriptPlayer::Gone},
        {"tap", "TARGET [SECONDS] [else COMMAND...]", 1, Any, &ScriptPlayer::Tap},
        {"doubletap", "TARGET", 1, 1, &ScriptPlayer::DoubleTap},
        {"tapeach", "TARGET [SECONDS]", 1, 2, &ScriptPlayer::TapEach},
        {"tapfirst", "TARGET TARGET...", 2, Any, &ScriptPlayer::TapFirst},
        {"tapfloor", "GRID [TILE]", 1, 2, &ScriptPlayer::TapFloor},
        {"tapblocked", "TARGET...", 1, Any, &ScriptPlayer::TapBlocked},
        {"tapthrough", "TARGET", 1, 1, &ScriptPlayer::TapThrough},
        {"clear", "TARGET [SECONDS [PASSED...]]", 1, Any, &ScriptPlayer::Clear},
        {"if", "TARGET COMMAND...", 2, Any, &ScriptPlayer::If},
        {"until", "TARGET [\"TEXT\"...] ROUNDS COMMAND...", 3, Any, &ScriptPlayer::Until},
        {"hold", "TARGET SECONDS", 2, 2, &ScriptPlayer::Hold},
        {"drag", "TARGET TARGET [FILE]", 2, 3, &ScriptPlayer::Drag},
        {"zoom", "AMOUNT", 1, 1, &ScriptPlayer::Zoom},
        {"wheel", "TARGET AMOUNT", 2, 2, &ScriptPlayer::Wheel},
        {"turn", "PIXELS", 1, 1, &ScriptPlayer::Turn},
        {"size", "WIDTHxHEIGHT", 1, 1, &ScriptPlayer::Size},
        {"type", "TEXT", 1, Any, &ScriptPlayer::Type},
        {"back", "nothing", 0, 0, &ScriptPlayer::Back},
        {"key", "NAME", 1, 1, &ScriptPlayer::PressKey},
        {"expect", "TARGET TEXT", 2, Any, &ScriptPlayer::Expect},
        {"still", "TARGET...", 1, Any, &ScriptPlayer::Still},
        {"run", "SECONDS", 1, 1, &ScriptPlayer::Run},
        {"away", "SECONDS", 1, 1, &ScriptPlayer::Away},
        {"include", "FILE", 1, 1, &ScriptPlayer::Include},
        {"shot", "FILE", 1, 1, &ScriptPlayer::Shot},
        {"draws", "[FILE]", 0, 1, &ScriptPlayer::Draws},
        {"strip", "FILE COUNT SECONDS", 3, 3, &ScriptPlayer::Strip},
        {"tree", "nothing", 0, 0, &ScriptPlayer::Tree},
        {"note", "TEXT", 1, Any, &ScriptPlayer::Note},
        {"stats", "nothing", 0, 0, &ScriptPlayer::Stats},
        {"sidebyside", "COUNT", 1, 1, &ScriptPlayer::SideBySide},
        {"atrest", "COUNT", 1, 1, &ScriptPlayer::AtRest},
        {"monkey", "COUNT [AVOIDED TARGET...]", 1, Any, &ScriptPlayer::Monkey},
    };
    // The name must match exactly, capitals included.
    const Command* command = std::ranges::find(commands, line.Command, &Command::Name);
    if (command == std::end(commands))
        throw FormatError("unknown command");
    if (line.Arguments.size() < command->Least || line.Arguments.size() > command->Most)
        throw FormatError("it takes {}", command->Usage);
    // RunFrames does nothing once the game has quit, so without this a "run" would seem to
    // succeed.
    if (Application::IsQuitRequested())
        throw StateError("the game has quit");
    (this->*command->Play)(line);
}

// Goes on as soon as the target shows, and what follows the else is then skipped. When time runs
// out, the else part is played instead of failing.
void ScriptPlayer::Wait(const ScriptLine& line)
{
    const TargetQuery target(line.Arguments[0]);
    const size_t otherwise = ElseIn(line, "TARGET [SECONDS] [else COMMAND...]");
    // With the else at 1 no time was given, and the word there would not parse as a number.
    const double limit = otherwise == 1 ? DefaultWaitSeconds : line.Seconds(1, DefaultWaitSeconds);
    if (RunUntil([&] { return target.IsVisible(); }, limit))
        return;
    if (otherwise == 0)
        throw StateError("it did not appear within {} s", limit);
    PlayFrom(line, otherwise + 1);
}

// A target that does not show to begin with passes at once, without a frame.
void ScriptPlayer::Gone(const ScriptLine& line)
{
    const TargetQuery target(line.Arguments[0]);
    const double limit = line.Seconds(1, DefaultWaitSeconds);
    if (!RunUntil([&] { return !target.IsVisible(); }, limit))
        throw StateError("it is still visible after {} s", limit);
}

// Without an else, a target that cannot be touched fails the line. With one, only a target that
// does not show leads to the else; one that shows but stays covered fails all the same.
void ScriptPlayer::Tap(const ScriptLine& line)
{
    const TargetQuery target(line.Arguments[0]);
    const size_t otherwise = ElseIn(line, "TARGET [SECONDS] [else COMMAND...]");
    const double patience = otherwise == 1 ? PatienceSeconds : line.Seconds(1, PatienceSeconds);
    if (otherwise == 0)
        Press(target, patience);
    else if (!PressWhileShown(target, patience)) {
        // None shows, or the last went while it was waited for: a shopper's bubble gone before the tap.
        PlayFrom(line, otherwise + 1);
        // No button went down, so there is nothing to release.
        return;
    }
    Release();
}

void ScriptPlayer::DoubleTap(const ScriptLine& line)
{
    const Vector2 point = Press(TargetQuery(line.Arguments[0]), PatienceSeconds);
    // The first tap is wholly over, with a frame run after it, before the second press; two
    // presses without a release between them would be no double tap.
    Release();
    // Where the first tap was, whatever it left there: a button that went with it, or what lay under a closed alert.
    PressAt(point);
    Release();
}

// Taps whatever matches until nothing shows, looking afresh before each tap. A target that does
// not show at the start is no failure.
void ScriptPlayer::TapEach(const ScriptLine& line)
{
    const TargetQuery target(line.Arguments[0]);
    const double patience = line.Seconds(1, PatienceSeconds);
    // A bubble that goes while it is waited for, its shopper served or its mess swept by staff, is simply not tapped.
    for (int taps = 0; target.IsVisible(); ++taps) {
        // Tested while the target still shows, so a target that goes away with the fortieth tap
        // passes. Rounds in which it went before the press count as well.
        if (taps == MostTapsOfEach)
            throw StateError("it still shows after {} taps", taps);
        if (!PressWhileShown(target, patience))
            continue;
        Release();
        // A second's worth of frames lets the tapped thing go before the next look, or it would be
        // tapped twice.
        RunFrames(VirtualFrames::PerSecond);
    }
}

// Takes the targets in the order given, so an earlier one wins when several are free in the same
// frame. They are tried again frame by frame until one is free or patience ends.
void ScriptPlayer::TapFirst(const ScriptLine& line)
{
    std::vector<TargetQuery> targets;
    for (const ScriptLine::Word& word : line.Arguments)
        targets.emplace_back(word);
    // Only a middle that a touch reaches: a corner of a square that shows beside a piece standing on it is no free
    // floor.
    std::vector<std::string> obstacles(targets.size());
    // TouchPoint may settle for a place away from the middle. Only one within half a pixel of it
    // counts: a middle at 100,100 with a touch point at 112,100 is not free.
    const auto middleIsFree = [&](size_t index) {
        const std::optional<Vector2> point = targets[index].TouchPoint(obstacles[index]);
        const std::optional<Vector2> middle = targets[index].Middle();
        // Here a touch point was found, so the reason for passing the target over has to be
        // written by hand.
        if (point && middle && Vector2::Distance(*point, *middle) >= 0.5f)
            obstacles[index] = "shows only beside its middle";
        return point && middle && Vector2::Distance(*point, *middle) < 0.5f;
    };
    std::optional<size_t> chosen;
    const auto findsOne = [&] {
        for (size_t index = 0; index < targets.size() && !chosen; ++index)
            if (middleIsFree(index))
                chosen = index;
        return chosen.has_value();
    };
    if (!RunUntil(findsOne, PatienceSeconds)) {
        std::vector<std::string> reasons;
        for (size_t index = 0; index < targets.size(); ++index)
            reasons.push_back(fmt::format("{} {}", targets[index].ToString(), obstacles[index]));
        throw StateError("none can be touched: {}", Strings::Join("; ", reasons));
    }
    // Press waits again until the target stands still, so a target covered in the meantime still
    // fails the line.
    Press(targets[*chosen], PatienceSeconds);
    Release();
}

void ScriptPlayer::TapFloor(const ScriptLine& line)
{
    // The squares from the last row to the first and along each, as the front of the floor faces the player: the
    // first whose middle a touch reaches, where no piece or bubble stands over it, and that does not show the tile
    // already. What stands where, and what the floor shows, is what the game holds, not what one seed made of it.
    const std::string& grid = line.Arguments[0].Text;
    // Without a tile, any square whose middle is reached will do.
    const std::optional<std::string> laid =
        line.Arguments.size() > 1 ? std::optional(line.Arguments[1].Text) : std::nullopt;
    // Squares are named like list entries: row 2, column 3 of Floor is the target Floor[2,3].
    const auto squareAt = [&](int row, int column) {
        return TargetQuery({.Text = fmt::format("{}[{},{}]", grid, row, column)});
    };
    std::optional<TargetQuery> chosen;
    std::string why;
    const auto findsOne = [&] {
        // The first square tells the size of the whole grid. Without it nothing can be walked, and
        // the next frame tries again.
        const std::optional<ScriptSquare> corner = squareAt(0, 0).SquareOf();
        if (!corner) {
            why = "it has no squares";
            return false;
        }
        int reached = 0;
        int showing = 0;
        // For 4 rows of 3 columns the order is [3,0], [3,1], [3,2], [2,0] and so on to [0,2]. Both
        // loops stop at the first square chosen.
        for (int row = corner->Rows - 1; row >= 0 && !chosen; --row)
            for (int column = 0; column < corner->Columns && !chosen; ++column) {
                const TargetQuery square = squareAt(row, column);
                std::string obstacle;
                const std::optional<Vector2> point = square.TouchPoint(obstacle);
                const std::optional<Vector2> middle = square.Middle();
                if (!point || !middle || Vector2::Distance(*point, *middle) >= 0.5f)
                    continue;
                ++reached;
                if (const std::optional<ScriptSquare> shown = square.SquareOf();
                    laid && shown && std::ranges::count(shown->Tiles, *laid) > 0)
                    ++showing;
                else
                    chosen = square;
            }
        // Written anew in each try, so a failure tells how the floor stood at the last look.
        why = fmt::format("of its {} squares a touch reaches the middle of {}, and {} of those show {}",
                          corner->Rows * corner->Columns, reached, showing, laid.value_or("their tile"));
        return chosen.has_value();
    };
    if (!RunUntil(findsOne, PatienceSeconds))
        throw StateError("no square of {} is free: {}", grid, why);
    // Logged before the press, as the tap may change what the square shows.
    Log::Info("The script taps {}, which showed \"{}\"", chosen->ToString(),
              Strings::Join("\", \"", chosen->SquareOf()->Tiles));
    Press(*chosen, PatienceSeconds);
    Release();
}

// Taps a target where it shows but something else takes the touch. A target that would take it
// itself fails the line, and no tap is made.
void ScriptPlayer::TapBlocked(const ScriptLine& line)
{
    std::vector<TargetQuery> targets;
    for (const ScriptLine::Word& word : line.Arguments)
        targets.emplace_back(word);
    std::vector<std::string> obstacles(targets.size());
    std::optional<Vector2> point;
    std::optional<std::string> reached;
    const auto findsPlace = [&] {
        // Ends at the first target that either offers such a place or takes the touch; the targets
        // after it are not looked at in that frame.
        for (size_t index = 0; index < targets.size() && !point && !reached; ++index) {
            bool taken = false;
            point = targets[index].UntouchedPoint(obstacles[index], taken);
            if (taken)
                reached = fmt::format("{} {}", targets[index].ToString(), obstacles[index]);
        }
        return point || reached;
    };
    // A target that takes the touch is what the tap must show does not happen: it fails at once.
    RunUntil(findsPlace, PatienceSeconds);
    // Must come before the test of the point, so that this reason is the one told.
    if (reached)
        throw StateError("{}", *reached);
    if (!point) {
        std::vector<std::string> reasons;
        for (size_t index = 0; index < targets.size(); ++index)
            reasons.push_back(fmt::format("{} {}", targets[index].ToString(), obstacles[index]));
        throw StateError("none shows untouched: {}", Strings::Join("; ", reasons));
    }
    PressAt(*point);
    Release();
}

// Presses the middle of the target whatever lies over it. Other taps ask for a point where the
// touch reaches the target; this one only needs it to be visible.
void ScriptPlayer::TapThrough(const ScriptLine& line)
{
    const TargetQuery target(line.Arguments[0]);
    std::optional<Vector2> middle;
    if (!RunUntil([&] { return (middle = target.Middle()).has_value(); }, PatienceSeconds))
        throw StateError("{} is not visible", target.ToString());
    PressAt(*middle);
    Release();
}

// Waits until nothing obstructs the target and touches nothing itself.
void ScriptPlayer::Clear(const ScriptLine& line)
{
    const TargetQuery target(line.Arguments[0]);
    const double limit = line.Seconds(1, PatienceSeconds);
    std::vector<TargetQuery> passedOver;
    // The passed-over targets start after the seconds, so a line that names them must also give a
    // time.
    for (size_t index = 2; index < line.Arguments.size(); ++index)
        passedOver.emplace_back(line.Arguments[index]);
    std::optional<std::string> obstruction;
    // The condition stores what it found. RunUntil gives false only after a failed look, so the
    // message has an obstruction to tell.
    if (!RunUntil([&] { return !(obstruction = target.Obstruction(passedOver)); }, limit))
        throw StateError("it {}", *obstruction);
}

// Looks once, without waiting. If the target does not show, the rest of the line is skipped and
// the line passes.
void ScriptPlayer::If(const ScriptLine& line)
{
    if (TargetQuery(line.Arguments[0]).IsVisible())
        PlayFrom(line, 1);
}

// Repeats a command until the target shows or reads as wanted. The look comes before the command,
// so a target that is there already plays nothing.
void ScriptPlayer::Until(const ScriptLine& line)
{
    const TargetQuery target(line.Arguments[0]);
    // The texts in quotes that the target must all read, as a set's name beside its count, where either alone also
    // shows elsewhere.
    size_t count = 1;
    // Ends at the index of ROUNDS. In "until Panel "Oak" "3/5" 10 tap Next" it is 3, the rounds
    // are 10 and the command starts at 4. So the number of rounds must not be in quotes.
    while (count < line.Arguments.size() && line.Arguments[count].IsQuoted)
        ++count;
    // The table cannot tell texts from the other words, so the presence of the rounds and a
    // command is checked here.
    if (line.Arguments.size() < count + 2)
        throw FormatError("it takes TARGET [\"TEXT\"...] ROUNDS COMMAND...");
    const double rounds = line.Number(count);
    if (rounds < 1 || rounds != std::floor(rounds))
        throw FormatError("{} is not a count of rounds", line.Arguments[count].Text);
    // The texts may stand in any order among those of the target, but each must match one in full.
    const auto shows = [&] {
        if (count == 1)
            return target.IsVisible();
        const std::vector<std::string> texts = target.Texts();
        return std::all_of(line.Arguments.begin() + 1, line.Arguments.begin() + static_cast<std::ptrdiff_t>(count),
                           [&](const ScriptLine::Word& wanted) { return std::ranges::count(texts, wanted.Text) > 0; });
    };
    // With 10 rounds the command plays at most 10 times and the target is looked at up to 11
    // times, so what the last round brings still counts.
    for (int round = 0; !shows(); ++round) {
        if (round == static_cast<int>(rounds) && count == 1)
            throw StateError("it did not appear in {} rounds", round);
        if (round == static_cast<int>(rounds))
            throw StateError("it did not read so in {} rounds, but \"{}\"", round,
                             Strings::Join("\", \"", target.Texts()));
        PlayFrom(line, count + 1);
    }
}

// Plays the words from the given index on as a line of their own: from "if A tap B 3", index 1
// gives the command "tap" with the arguments B and 3. Words keep their quoted mark, and Execute
// checks the new line as it does any other, so conditions can be nested. The index must be that of
// an existing argument.
void ScriptPlayer::PlayFrom(const ScriptLine& line, size_t first)
{
    ScriptLine then{.Command = line.Arguments[first].Text};
    then.Arguments.assign(line.Arguments.begin() + static_cast<std::ptrdiff_t>(first) + 1, line.Arguments.end());
    Execute(then);
}

void ScriptPlayer::Hold(const ScriptLine& line)
{
    // Read before the press, so a bad number fails the line while the button is still up.
    const int frames = VirtualFrames::CountFor(line.Seconds(1));
    Press(TargetQuery(line.Arguments[0]), PatienceSeconds);
    RunFrames(frames);
    Release();
}

void ScriptPlayer::Drag(const ScriptLine& line)
{
    const TargetQuery destination(line.Arguments[1]);
    const Vector2 from = Press(TargetQuery(line.Arguments[0]), PatienceSeconds, true);
    // Looked up after the press, as picking a thing up can move or reveal the place it is to go
    // to.
    const std::optional<Vector2> to = destination.Middle();
    if (!to)
        throw StateError("{} is not visible", destination.ToString());
    // Each step is delivered before the next is posted, or several moves might fall into one
    // frame. Step 6 of 12 is halfway, and step 12 is exactly the destination.
    for (int step = 1; step <= DragFrames; ++step) {
        Input::Post(InputEvent::MouseMove{Vector2::Lerp(from, *to, static_cast<float>(step) / DragFrames)});
        DeliverInput();
    }
    // The pointer rests before the button goes up, so the drop does not happen in full swing.
    RunFrames(RestFramesAfterDrag);
    // What the player sees with the button still down, as what is dragged follows the pointer.
    if (line.Arguments.size() > 2)
        SaveShot(line.Arguments[2].Text);
    Release();
}

void ScriptPlayer::Zoom(const ScriptLine& line)
{
    // The wheel over a widget zooms nothing: over a bubble that crosses the middle, it is turned a little beside it.
    std::string obstacle;
    // Unlike Turn, this does not fail when no free place is found: the wheel is then turned over
    // the middle itself.
    Input::Post(InputEvent::MouseMove{FreePlaceNearMiddle(obstacle).value_or(Screen::Area().Center())});
    Input::Post(InputEvent::Wheel{{0, static_cast<float>(line.Number(0))}});
    DeliverInput();
    // Half a second for the view to follow before the next line looks at it.
    RunFrames(VirtualFrames::PerSecond / 2);
}

void ScriptPlayer::Wheel(const ScriptLine& line)
{
    const TargetQuery target(line.Arguments[0]);
    const std::optional<Vector2> over = target.Middle();
    if (!over)
        throw StateError("{} is not visible", target.ToString());
    Input::Post(InputEvent::MouseMove{*over});
    Input::Post(InputEvent::Wheel{{0, static_cast<float>(line.Number(1))}});
    // The frames that follow are the script's next line's, which sees what the wheel moved as it moves.
    DeliverInput();
}

// Gives the first place without a widget, or nothing if none comes free within the patience. The
// caller then has the path of the widget in the way to put in its message.
std::optional<Vector2> ScriptPlayer::FreePlaceNearMiddle(std::string& obstacle)
{
    // Bubbles over walking figures cross the middle now and then: the free place nearest to the middle, waiting a
    // little for one.
    const Vector2 middle = Screen::Area().Center();
    // On a screen 800 high the step is 100: the middle is tried first, then four places 100 away,
    // then four 200 away.
    const float step = Screen::Area().Height / 8;
    std::vector<Vector2> places{middle};
    for (const float distance : {step, 2 * step})
        for (const Vector2 offset :
             {Vector2{0, -distance}, Vector2{0, distance}, Vector2{-distance, 0}, Vector2{distance, 0}})
            places.push_back(middle + offset);
    std::optional<Vector2> free;
    const auto findsPlace = [&] {
        for (size_t i = 0; i < places.size(); ++i) {
            const Handle<SceneObject> widget = TargetQuery::WidgetAt(places[i]);
            if (!widget) {
                free = places[i];
                return true;
            }
            // Only the widget over the middle itself is named, not those over the places around
            // it.
            if (i == 0)
                obstacle = TargetQuery::PathOf(*widget);
        }
        return false;
    };
    if (!findsPlace())
        RunUntil(findsPlace, PatienceSeconds);
    return free;
}

// Turns the camera by a drag with the right button, along the horizontal only. A negative number
// of pixels drags the other way.
void ScriptPlayer::Turn(const ScriptLine& line)
{
    // A right press on a widget turns nothing.
    std::string obstacle;
    const std::optional<Vector2> start = FreePlaceNearMiddle(obstacle);
    if (!start)
        throw StateError("the middle of the screen is covered by {}", obstacle);
    const Vector2 from = *start;
    const Vector2 to = from + Vector2{static_cast<float>(line.Number(0)), 0};
    Input::Post(InputEvent::MouseMove{from});
    Input::Post(InputEvent::MousePress{MouseButton::Right, true});
    // The press must arrive at the starting place before the first move, or the way up to that
    // move would be lost to the drag.
    DeliverInput();
    for (int step = 1; step <= DragFrames; ++step) {
        Input::Post(InputEvent::MouseMove{Vector2::Lerp(from, to, static_cast<float>(step) / DragFrames)});
        DeliverInput();
    }
    RunFrames(RestFramesAfterDrag);
    Input::Post(InputEvent::MousePress{MouseButton::Right, false});
    DeliverInput();
    RunFrames(VirtualFrames::PerSecond / 2);
}

// Sets the size by way of the window if there is one, and waits until the game has taken it over.
// Without a window the size is set directly and holds at once.
void ScriptPlayer::Size(const ScriptLine& line)
{
    const std::optional<std::pair<int, int>> size = Options::TryParseSize(line.Arguments[0].Text);
    if (!size)
        throw FormatError("{} is not a size from {} to {} on each side", line.Arguments[0].Text, Options::SmallestSide,
                          Options::LargestSide);
    const auto [width, height] = *size;
    if (SDL_Window* window = Gl::Window()) {
        // As a player drags its edge: the window tells its new size among its events.
        SDL_SetWindowSize(window, width, height);
        if (!RunUntil([&] { return Screen::Width() == width && Screen::Height() == height; }, PatienceSeconds))
            throw StateError("the window is {}x{}, not {}x{}, after {} s", Screen::Width(), Screen::Height(), width,
                             height, PatienceSeconds);
    } else
        Screen::SetSize(width, height);
    // Lets the game run once at the new size before the next line looks for targets.
    RunFrames(1);
}

// The words are joined by single blanks, so a text with more blanks in a row has to be quoted.
void ScriptPlayer::Type(const ScriptLine& line)
{
    Input::Post(InputEvent::Text{line.Rest(0)});
    DeliverInput();
}

void ScriptPlayer::PressKey(const ScriptLine& line)
{
    static const std::pair<std::string_view, Key> named[] = {
        {"return", Key::Return},       {"enter", Key::Return},          {"tab", Key::Tab},     {"escape", Key::Escape},
        {"backspace", Key::Backspace}, {"scrolllock", Key::ScrollLock}, {"space", Key::Space}, {"delete", Key::Delete},
    };
    // Case does not matter, so "Return" and "return" are the same key, and a letter gives the key
    // of its small form.
    const std::string name = Strings::ToLower(line.Arguments[0].Text);
    Key key = Key::None;
    // The order decides: names come first, then a single letter or digit, then F and a number. So
    // "f" is the letter and "f5" is four keys on from F1.
    if (const auto found = std::ranges::find(named, name, &std::pair<std::string_view, Key>::first);
        found != std::end(named))
        key = found->second;
    else if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        key = Key{name[0]};
    else if (const auto number = name.starts_with('f') ? TryParseInt(name.substr(1)) : std::nullopt;
             number && *number >= 1 && *number <= 12)
        key = static_cast<Key>(static_cast<int>(Key::F1) + *number - 1);
    if (key == Key::None)
        throw ScriptError("key takes Return, Tab, Escape, Backspace, ScrollLock, Space, Delete, F1 to F12, a letter "
                          "or a digit, not \"{}\"",
                          line.Arguments[0].Text);
    Input::Post(InputEvent::KeyPress{key, true});
    Input::Post(InputEvent::KeyPress{key, false});
    DeliverInput();
}

void ScriptPlayer::Back(const ScriptLine&)
{
    Input::Post(InputEvent::KeyPress{Key::Back, true});
    Input::Post(InputEvent::KeyPress{Key::Back, false});
    DeliverInput();
}

// Waits until one of the target's texts equals the wanted words in full; part of a text is not
// enough. An empty wanted text asks for the target to have no text at all.
void ScriptPlayer::Expect(const ScriptLine& line)
{
    const TargetQuery target(line.Arguments[0]);
    const std::string wanted = line.Rest(1);
    const auto readsSo = [&] {
        const std::vector<std::string> texts = target.Texts();
        return wanted.empty() ? texts.empty() : std::ranges::count(texts, wanted) > 0;
    };
    if (RunUntil(readsSo, PatienceSeconds))
        return;
    // Tells a target that is missing from one that reads something else.
    if (!target.IsVisible())
        throw StateError("it is not visible");
    throw StateError("it reads \"{}\"", Strings::Join("\", \"", target.Texts()));
}

// Compares where targets stand with where an earlier "still" saw them. The first sight of a target
// only notes its place, and one that does not show is passed over and keeps the place noted
// before.
void ScriptPlayer::Still(const ScriptLine& line)
{
    // A pulse or a press scales a button about its middle, so a pixel of rounding is no move.
    constexpr float Tolerance = 1.5f;
    std::vector<std::string> moved;
    for (const ScriptLine::Word& word : line.Arguments) {
        const TargetQuery target(word);
        const std::optional<Vector2> middle = target.Middle();
        if (!middle)
            continue;
        const auto [known, isNew] = _stillPlaces.try_emplace(target.ToString(), *middle);
        // Collected and not thrown at once, so that one failure lists whatever moved. The message
        // counts Y from the top: on a screen 600 high, 450 is told as 150.
        if (!isNew && Vector2::Distance(known->second, *middle) > Tolerance)
            moved.push_back(fmt::format("{} has moved from {:.0f},{:.0f} to {:.0f},{:.0f}", target.ToString(),
                                        known->second.X, Screen::Size().Y - known->second.Y, middle->X,
                                        Screen::Size().Y - middle->Y));
        // Noted after a move as well, so the next "still" measures from the new place.
        known->second = *middle;
    }
    if (!moved.empty())
        throw StateError("{}", Strings::Join("; ", moved));
}

void ScriptPlayer::Run(const ScriptLine& line)
{
    RunFrames(VirtualFrames::CountFor(line.Seconds(0)));
}

// The frame after the absence is the one in which the game meets the time that has passed.
void ScriptPlayer::Away(const ScriptLine& line)
{
    VirtualFrames::StayAway(TimeSpan::FromSeconds(line.Seconds(0)));
    RunFrames(1);
}

void ScriptPlayer::Include(const ScriptLine& line)
{
    // Each include adds an open script, so files that include each other reach this limit and do
    // not recurse without end.
    if (_openScripts.size() >= DeepestInclude)
        throw FormatError("the scripts include each other");
    // The file is looked up beside the script that includes it, not in the working directory.
    PlayFile(Path::Join(Path::DirectoryName(_openScripts.back()), line.Arguments[0].Text));
}

void ScriptPlayer::Shot(const ScriptLine& line)
{
    SaveShot(line.Arguments[0].Text);
}

/// Without a file, starts noting the driver's states that draws meet. With one, draws a frame and writes the states
/// that the draws met since, one a line, as the start-up has the driver prepare them.
void ScriptPlayer::Draws(const ScriptLine& line)
{
    // Turned on with a file as well, so that such a line without an earlier "draws" still records
    // the frame drawn below.
    Graphics::RecordDrawStates(true);
    if (line.Arguments.empty())
        return;
    // Recording ends on a throw too, as when the file cannot be written.
    const ScopeExit stop([] { Graphics::RecordDrawStates(false); });
    Graphics::DrawFrame();
    std::string text;
    for (const std::string& state : Graphics::TakeDrawStates())
        text += state + "\n";
    const std::string path = Path::Full(line.Arguments[0].Text);
    Directory::Create(Path::DirectoryName(path));
    File::WriteAllText(path, text);
}

// Saves a row of numbered pictures: "walk.png 3 0.5" gives walk-001.png to walk-003.png, half a
// second apart. The limit of 999 keeps the numbers at three digits, so the files sort in order.
void ScriptPlayer::Strip(const ScriptLine& line)
{
    const double count = line.Number(1);
    if (count < 1 || count > 999 || count != std::floor(count))
        throw FormatError("{} is not a count of frames from 1 to 999", line.Arguments[1].Text);
    // A time shorter than a frame still moves on by one, or the pictures would all be of the same
    // moment.
    const int apart = std::max(1, VirtualFrames::CountFor(line.Seconds(2)));
    const std::string path = Path::Full(line.Arguments[0].Text);
    const std::string stem = path.substr(0, path.size() - Path::Extension(path).size());
    Directory::Create(Path::DirectoryName(path));
    for (int frame = 1; frame <= static_cast<int>(count); ++frame) {
        // The first picture is of the present moment, so three pictures have two gaps between
        // them.
        if (frame > 1)
            RunFrames(apart);
        Graphics::SaveScreenshot(fmt::format("{}-{:03}{}", stem, frame, Path::Extension(path)));
    }
}

void ScriptPlayer::Tree(const ScriptLine&)
{
    // Places are told from the top left corner: on a screen 600 high, an area from Y 100 with
    // height 50 has its top at 150 and is written as 450.
    for (const auto& [owner, area, text] : TargetQuery::Visible())
        _output << fmt::format("{} {:.0f},{:.0f} {:.0f}x{:.0f}{}\n", TargetQuery::PathOf(*owner), area.X,
                               Screen::Size().Y - area.YMax(), area.Width, area.Height,
                               text.empty() ? "" : " \"" + text + "\"");
    _output.flush();
}

/// Says in the script's output why a run takes the way it does: what the game's rules left out on this seed.
void ScriptPlayer::Note(const ScriptLine& line)
{
    _output << line.Rest(0) << std::endl;
}

void ScriptPlayer::Stats(const ScriptLine&)
{
    _output << _statistics.Report() << std::endl;
}

namespace {

// Counts from no particular moment, so only the difference of two readings means anything.
double WallMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Of the whole process, the driver's threads among them.
double ProcessMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return 1e3 * static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e6;
}

}

// Draws the same moving view twice a frame, once by the game and once by PlainDrawing, and writes
// the mean cost of both in processor and wall time. The game's share holds a whole frame with its
// logic, not the drawing alone.
void ScriptPlayer::SideBySide(const ScriptLine& line)
{
    const double count = line.Number(0);
    if (count < 1 || count != std::floor(count))
        throw FormatError("{} is not a count of frames", line.Arguments[0].Text);
    const Handle<Camera> camera = Camera::Main();
    if (!camera)
        throw StateError("no camera shows the world");
    std::string obstacle;
    const std::optional<Vector2> start = FreePlaceNearMiddle(obstacle);
    if (!start)
        throw StateError("the middle of the screen is covered by {}", obstacle);
    PlainDrawing plain(Screen::Width(), Screen::Height());

    // A right drag that turns the camera a little every frame, one way and back, as a player's drag does.
    constexpr int WarmFrames = 10;
    constexpr int FramesEachWay = 30;
    constexpr float PixelsAFrame = 6;
    // Goes to and fro between the start and 180 pixels beside it: frame 10 is at 60, frame 30 at
    // 180, frame 45 back at 90 and frame 60 at the start.
    const auto mouseAt = [&](int frame) {
        const int leg = frame % (2 * FramesEachWay);
        return *start +
               Vector2{PixelsAFrame * static_cast<float>(leg < FramesEachWay ? leg : 2 * FramesEachWay - leg), 0};
    };
    Input::Post(InputEvent::MouseMove{*start});
    Input::Post(InputEvent::MousePress{MouseButton::Right, true});
    DeliverInput();
    double game = 0, gameWall = 0, drawn = 0, plainTime = 0, plainWall = 0;
    int moved = 0;
    long triangles = 0, drawCalls = 0, plainTriangles = 0, plainCalls = 0;
    // The first frames run like the others but are left out of the sums, so that what is done once
    // at the start does not weigh on the means.
    for (int frame = 1; frame <= WarmFrames + static_cast<int>(count); ++frame) {
        Input::Post(InputEvent::MouseMove{mouseAt(frame)});
        // Kept to count the frames in which the view really turned. A "moved" far below the count
        // tells that the drag did not reach the camera.
        const Matrix4 before = camera->WorldToCameraMatrix();
        const double startWall = WallMilliseconds();
        const double startProcessor = ProcessMilliseconds();
        // A headless frame draws only when asked to.
        DeliverInput();
        Graphics::DrawFrame();
        // What the driver still has to do of the frame is the frame's, not the plain picture's.
        glFinish();
        const double gameTook = ProcessMilliseconds() - startProcessor;
        const double gameWallTook = WallMilliseconds() - startWall;
        const double plainStart = ProcessMilliseconds();
        const double plainWallStart = WallMilliseconds();
        // Comes after the game's frame, so it draws from where the camera has just been turned to.
        plain.Draw(*camera);
        const double plainTook = ProcessMilliseconds() - plainStart;
        const double plainWallTook = WallMilliseconds() - plainWallStart;
        if (frame <= WarmFrames)
            continue;
        game += gameTook;
        gameWall += gameWallTook;
        drawn += Graphics::Stats().Milliseconds;
        plainTime += plainTook;
        plainWall += plainWallTook;
        moved += camera->WorldToCameraMatrix() != before;
        triangles += Graphics::Stats().Triangles;
        drawCalls += Graphics::Stats().DrawCalls;
        plainTriangles += plain.Triangles();
        plainCalls += plain.DrawCalls();
    }
    Input::Post(InputEvent::MousePress{MouseButton::Right, false});
    DeliverInput();
    // A mean over the counted frames. The ratio is taken from the sums, so rounding of the means
    // does not enter it.
    const auto each = [&](double total) { return RoundToDecimals(total / count, 3); };
    _output << Json::Table({
                               {"sidebyside", count},
                               {"moved", moved},
                               {"game_ms", each(game)},
                               {"game_wall_ms", each(gameWall)},
                               {"game_drawing_ms", each(drawn)},
                               {"plain_ms", each(plainTime)},
                               {"plain_wall_ms", each(plainWall)},
                               {"ratio", RoundToDecimals(game / plainTime, 3)},
                               {"triangles", each(static_cast<double>(triangles))},
                               {"draw_calls", each(static_cast<double>(drawCalls))},
                               {"plain_triangles", each(static_cast<double>(plainTriangles))},
                               {"plain_draw_calls", each(static_cast<double>(plainCalls))},
                           })
                   .Serialize()
            << std::endl;
}

// Runs frames and has those that are drawn compared with the same frames drawn whole. A difference
// fails the line; frames that needed no drawing are simply not counted as drawn.
void ScriptPlayer::AtRest(const ScriptLine& line)
{
    const double count = line.Number(0);
    if (count < 1 || count != std::floor(count))
        throw FormatError("{} is not a count of frames", line.Arguments[0].Text);
    // As a window keeps pictures of what stands still, which a headless game does not.
    const bool keeping = Graphics::KeepsStillPictures();
    Graphics::KeepStillPictures(true);
    Graphics::CompareWithWholeFrames(true);
    // Puts both settings back on a throw as well, the first to off and the second to what it was
    // before.
    const ScopeExit stop([keeping] {
        Graphics::CompareWithWholeFrames(false);
        Graphics::KeepStillPictures(keeping);
    });
    int drawn = 0;
    long squares = 0;
    for (int frame = 0; frame < static_cast<int>(count) && !Application::IsQuitRequested(); ++frame) {
        const int before = Graphics::DrawnFrames();
        RunFrames(1);
        // A window draws its frames as they run, as a window at rest draws them; a headless game only when asked to.
        if (Graphics::DrawnFrames() != before || (!Gl::Window() && Graphics::DrawFrameIfChanged())) {
            ++drawn;
            squares += Graphics::SquaresDrawnOver().value_or(0);
        }
    }
    const Graphics::Compared compared = Graphics::ComparedFrames();
    _output << Json::Table({
                               {"atrest", count},
                               {"drawn", drawn},
                               {"compared", compared.Frames},
                               {"in_parts", compared.InParts},
                               {"unchanged", compared.Unchanged},
                               {"squares_in_parts",
                                compared.InParts ? RoundToDecimals(double(squares) / compared.InParts, 1) : 0.0},
                               {"differing", compared.Differing},
                           })
                   .Serialize()
            << std::endl;
    // Comes after the output, so the figures are written even when the line fails.
    if (compared.Differing > 0)
        throw StateError("{} of the {} frames drawn differ from the same frames drawn whole", compared.Differing,
                         compared.Frames);
}

// Plays random moves to see whether the game holds out. The game's own quitting ends the run
// without failure; a game that can no longer be touched fails it.
void ScriptPlayer::Monkey(const ScriptLine& line)
{
    const double count = line.Number(0);
    if (count < 0 || count != std::floor(count))
        throw FormatError("{} is not a count of moves", line.Arguments[0].Text);
    std::vector<TargetQuery> avoided;
    for (size_t index = 1; index < line.Arguments.size(); ++index)
        avoided.emplace_back(line.Arguments[index]);

    // A frame number, not a move number, as moves take different lengths of time.
    int lastTouch = Time::FrameCount();
    for (int move = 0; move < static_cast<int>(count); ++move) {
        if (Application::IsQuitRequested()) {
            _output << fmt::format("monkey: the game quit after {} of {} moves", move, count) << std::endl;
            return;
        }
        const MonkeyMove played = PlayMonkeyMove(avoided);
        if (played == MonkeyMove::Touched)
            lastTouch = Time::FrameCount();
        else if (Time::FrameCount() - lastTouch >= VirtualFrames::CountFor(DeadEndSeconds))
            throw StateError("a dead end after {} moves: nothing could be touched for {} s", move, DeadEndSeconds);
        // Otherwise such a move would take no time, and the moves could run out before the dead
        // end was noticed.
        if (played == MonkeyMove::NothingToTouch)
            RunFrames(VirtualFrames::PerSecond);
        if ((move + 1) % MonkeyReportEvery == 0)
            _output << fmt::format("monkey: {} of {} moves", move + 1, count) << std::endl;
    }
}

ScriptPlayer::MonkeyMove ScriptPlayer::PlayMonkeyMove(const std::vector<TargetQuery>& avoided)
{
    // Below 8 the monkey goes back, from 8 to 15 it only waits, from 16 to 29 it drags, and from
    // 30 on it taps.
    const int kind = _monkeyRandom.Next(100);
    if (kind < 8) {
        Back(ScriptLine{});
        RunFrames(_monkeyRandom.Next(1, VirtualFrames::PerSecond / 2));
        return MonkeyMove::Other;
    }
    if (kind < 16) {
        RunFrames(_monkeyRandom.Next(1, VirtualFrames::PerSecond * 3));
        return MonkeyMove::Other;
    }

    std::vector<ScriptTarget> touchable = TargetQuery::Touchable();
    // What the avoided targets name is looked up once a move: each look-up walks the whole screen.
    std::vector<ScriptTarget> kept;
    for (const TargetQuery& query : avoided)
        std::ranges::move(query.Matches(), std::back_inserter(kept));
    // Drops an avoided target itself and whatever lies below it in the tree, as IsInside also
    // holds for the transform itself.
    std::erase_if(touchable, [&](const ScriptTarget& target) {
        return std::ranges::any_of(kept, [&](const ScriptTarget& match) {
            return target.Owner->GetTransform()->IsInside(match.Owner->GetTransform());
        });
    });
    if (touchable.empty())
        return MonkeyMove::NothingToTouch;
    const Vector2 from = _monkeyRandom.Pick(touchable).Area.Center();
    Input::Post(InputEvent::MouseMove{from});
    Input::Post(InputEvent::MousePress{MouseButton::Left, true});
    DeliverInput();
    if (kind < 30) {
        const Rect screen = Screen::Area();
        // The drag may end anywhere on the screen, on an avoided target too; only its start is
        // chosen with care.
        const Vector2 to{_monkeyRandom.Range(screen.X, screen.XMax()), _monkeyRandom.Range(screen.Y, screen.YMax())};
        for (int step = 1; step <= DragFrames; ++step) {
            Input::Post(InputEvent::MouseMove{Vector2::Lerp(from, to, static_cast<float>(step) / DragFrames)});
            DeliverInput();
        }
        RunFrames(RestFramesAfterDrag);
    }
    Release();
    // A pause of random length, so that the next move can also fall into the middle of an
    // animation.
    RunFrames(_monkeyRandom.Next(1, VirtualFrames::PerSecond / 2));
    return MonkeyMove::Touched;
}

// Stops early without an error when the game quits, so a caller cannot take it that the full count
// has run.
void ScriptPlayer::RunFrames(int count)
{
    for (; count > 0 && !Application::IsQuitRequested(); --count)
        _runFrame();
}

// Looks before the first frame and again after each one: a limit of 3 frames gives up to 4 looks,
// and a limit of 0 looks once. A game that quits throws, but only if the condition does not hold
// by then.
bool ScriptPlayer::RunUntil(const std::function<bool()>& condition, double seconds)
{
    for (int frames = VirtualFrames::CountFor(seconds); !condition(); --frames) {
        if (Application::IsQuitRequested())
            throw StateError("the game has quit");
        if (frames <= 0)
            return false;
        _runFrame();
    }
    return true;
}

// Runs frames until the queued events are taken. A paused game may leave them in the queue, so the
// loop ends there too instead of running on for ever.
void ScriptPlayer::DeliverInput()
{
    while (Input::HasQueuedEvents() && !Application::IsQuitRequested() && !Application::IsPaused())
        _runFrame();
}

// Waits for a point where the target takes a touch and leaves the button down there; the caller
// has to release it. The point is returned for a second tap or the start of a drag.
Vector2 ScriptPlayer::Press(const TargetQuery& target, double patience, bool forDrag)
{
    std::string obstacle;
    const std::optional<Vector2> point = WaitForTouchPoint(target, patience, obstacle, false, forDrag);
    if (!point)
        throw StateError("{} {}", target.ToString(), obstacle);
    PressAt(*point);
    return *point;
}

std::optional<Vector2> ScriptPlayer::PressWhileShown(const TargetQuery& target, double patience)
{
    std::string obstacle;
    const std::optional<Vector2> point = WaitForTouchPoint(target, patience, obstacle, true);
    // Nothing is returned only for a target that does not show. One that shows but cannot be
    // touched is a failure, so an else does not hide it.
    if (!point && target.IsVisible())
        throw StateError("{} {}", target.ToString(), obstacle);
    if (point)
        PressAt(*point);
    return point;
}

// Gives the point to press once it has settled, so that a sliding panel is not tapped where it was
// a moment ago.
std::optional<Vector2> ScriptPlayer::WaitForTouchPoint(const TargetQuery& target, double patience,
                                                       std::string& obstacle, bool whileShown, bool forDrag)
{
    std::optional<Vector2> point;
    int movingFrames = 0;
    bool gone = false;
    const auto isReady = [&] {
        // Keeps the point of the previous look for comparison, so at least two looks are needed
        // before a target counts as still.
        const std::optional<Vector2> before = std::exchange(point, target.TouchPoint(obstacle, forDrag));
        // Returns true to end the waiting at once; the flag tells this end from a point that was
        // found.
        if (!point && whileShown && !target.IsVisible())
            return gone = true;
        // Half a pixel or less of drift is rest. Frames with more are counted, and the twentieth
        // ends the wait, so a target that never stops is still tapped.
        return point && before && (Vector2::Distance(*before, *point) < 0.5f || ++movingFrames >= SettlingFrames);
    };
    // Running out of patience is no failure here. The last point seen is still given, so "tap A 0"
    // taps at once where the target stands, and only a target without a point gives nothing.
    RunUntil(isReady, patience);
    return gone ? std::nullopt : point;
}

// The press carries no place of its own, so the move has to be posted before it.
void ScriptPlayer::PressAt(Vector2 point)
{
    Input::Post(InputEvent::MouseMove{point});
    Input::Post(InputEvent::MousePress{MouseButton::Left, true});
    DeliverInput();
}

void ScriptPlayer::Release()
{
    Input::Post(InputEvent::MousePress{MouseButton::Left, false});
    DeliverInput();
    // One more frame lets the game act on the release before the next line looks at the screen.
    RunFrames(1);
}
