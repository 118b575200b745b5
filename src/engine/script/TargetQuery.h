#pragma once

#include "engine/script/ScriptLine.h"
#include "engine/script/ScriptTargets.h"

#include <optional>

/// A script's TARGET: the end of an object's path, a visible text in quotes, "X,Y" from the top left, a square of a
/// grid, "GRID[ROW,COLUMN]", or what stands on one, "PATH@GRID[ROW,COLUMN]". Paths leave out "(Clone)"; "PATH#N" is the
/// Nth of what the path names on the screen, from 1, in the order of the scene; "PATH@TEXT" is what the path names
/// nearest to a label that reads the text, in the smallest object that holds them both, as a card's button beside the
/// card's name. An object that shows nothing itself stands for what its descendants show.
class TargetQuery {
public:
    explicit TargetQuery(ScriptLine::Word word);

    /// All that is on the screen, in the order of the scene.
    static std::vector<ScriptTarget> Visible();
    static std::string PathOf(const SceneObject& object);
    /// What is on the screen and takes a touch in its middle, by the real hit test.
    static std::vector<ScriptTarget> Touchable();
    /// The widget that would take a touch at this point, above the world; none where a touch reaches the world.
    static Handle<SceneObject> WidgetAt(Vector2 screenPoint);

    bool IsVisible() const { return _point || !Matches().empty(); }
    /// Of the matching labels, and of the labels inside what matches.
    std::vector<std::string> Texts() const;
    /// The middle of the first match, covered or not.
    std::optional<Vector2> Middle() const;
    /// Where a touch reaches one of the matches: a tap only where the touch would be taken for the match, a drag also
    /// where what holds the match takes it, as a list that a drag on one of its cards moves. Without such a place,
    /// `obstacle` says why.
    std::optional<Vector2> TouchPoint(std::string& obstacle, bool forDrag = false) const;
    /// Where one of the matches shows and nothing at all would take a touch, as behind a screen that keeps the taps
    /// off what lies behind it. Without such a place, `obstacle` says why, and `taken` tells whether a match took the
    /// touch itself, rather than something over it.
    std::optional<Vector2> UntouchedPoint(std::string& obstacle, bool& taken) const;
    /// What keeps the target from showing whole: a part past the screen's edge, or a widget over it that would take a
    /// touch there and that none of `passedOver` holds; none when each match shows whole with nothing of the
    /// interface over it.
    std::optional<std::string> Obstruction(const std::vector<TargetQuery>& passedOver = {}) const;
    std::string ToString() const;
    /// Whether the object is one of the matches, or lies inside one.
    bool Holds(const SceneObject& object) const;
    /// What the target names among what shows, in the order drawn.
    std::vector<ScriptTarget> Matches() const;
    /// For a square of a grid, the first of the grid's objects that has it, shown or not; none for any other target.
    std::optional<ScriptSquare> SquareOf() const;

private:
    struct Square {
        std::string Grid;
        int Row = 0;
        int Column = 0;
        /// Empty for the square itself.
        std::string Piece;
    };

    std::vector<ScriptTarget> MatchesOfPath(const std::string& path) const;
    std::vector<ScriptTarget> MatchesBeside(const std::string& text) const;

    ScriptLine::Word _word;
    /// Of a path's matches, counted from 1.
    std::optional<size_t> _nth;
    std::optional<Vector2> _point;
    std::optional<Square> _square;
    /// The text of a label that the match lies nearest to.
    std::optional<std::string> _beside;
};
