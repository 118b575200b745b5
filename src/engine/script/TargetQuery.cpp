/*
 * Turns one word of a script into a search over what the screen shows, and into points where a
 * touch would or would not land. The constructor settles the word's form, filling at most one of
 * _nth, _point, _square and _beside, and the other methods branch on which one is set. Matches are
 * not stored: a call that needs them collects from the sources again, so its answer follows the
 * scene as it is then. Paths are matched by climbing from visible targets through their parents,
 * and touches are judged by putting points of the matched areas to the sources' hit tests.
 */
#include "engine/script/TargetQuery.h"

#include "engine/Screen.h"
#include "engine/scene/SceneObject.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <algorithm>

namespace {

// Strips the suffix as often as it occurs, so "Tile(Clone)(Clone)" gives "Tile". The result is a
// view into the transform's own name and must not outlive it.
std::string_view ShortName(const Transform& transform)
{
    constexpr std::string_view suffix = "(Clone)";
    std::string_view name = transform.Name();
    while (name.ends_with(suffix))
        name.remove_suffix(suffix.size());
    return name;
}

// Matches whole names from the end upward. For "Card/Buy" the node must be named Buy, which leaves
// "Card/", and its parent is then tested against "Card". A node Buy does not match "QuickBuy",
// since the rest, "Quick", is neither empty nor ends in a slash. Running out of parents before the
// path is used up is no match.
bool PathEndsWith(const Transform* transform, std::string_view path)
{
    if (!transform || !path.ends_with(ShortName(*transform)))
        return false;
    path.remove_suffix(ShortName(*transform).size());
    return path.empty() ||
           (path.ends_with('/') && PathEndsWith(transform->ParentPointer(), path.substr(0, path.size() - 1)));
}

// The sibling indexes from the root down to the owner. Compared as lists they give the order of
// the scene, a parent before its children: {0,2}, then {0,2,1}, then {0,3}. The owner must not be
// null.
std::vector<int> PlaceInScene(const ScriptTarget& target)
{
    std::vector<int> place;
    for (const Transform* node = &target.Owner->TransformReference(); node; node = node->ParentPointer())
        place.insert(place.begin(), node->SiblingIndex());
    return place;
}

// The base of the searches here. It drops targets without an owner, which is why the callers
// dereference Owner unchecked.
std::vector<ScriptTarget> CollectOnScreen()
{
    std::vector<ScriptTarget> targets;
    for (ScriptTargetSource* source : ScriptTargetSource::All())
        source->Collect(targets);
    for (ScriptTarget& target : targets) {
        target.Area = target.Area.Intersection(Screen::Area());
        // A label broken over two lines can then be matched by a text on one line: "Buy\nnow"
        // reads as "Buy now".
        std::ranges::replace(target.Text, '\n', ' ');
    }
    // Runs after the cut to the screen, so that what lies wholly off it has an empty area by now
    // and goes too.
    std::erase_if(targets, [](const ScriptTarget& target) { return !target.Owner || target.Area.IsEmpty(); });
    return targets;
}

std::vector<ScriptTarget> InSceneOrder(std::vector<ScriptTarget> targets)
{
    // Each place is found once, not at every comparison.
    std::vector<std::pair<std::vector<int>, size_t>> places;
    places.reserve(targets.size());
    for (size_t index = 0; index < targets.size(); ++index)
        places.emplace_back(PlaceInScene(targets[index]), index);
    // The index is the second part of each pair, so targets with the same place keep the order
    // they came in.
    std::ranges::sort(places);
    std::vector<ScriptTarget> ordered;
    ordered.reserve(targets.size());
    for (const auto& [place, index] : places)
        ordered.push_back(std::move(targets[index]));
    return ordered;
}

/// What a touch at a point reaches, and the source whose hit test found it.
struct Hit {
    // Null when no source reports a hit, and then Source is null as well, so test this before
    // using Source.
    Handle<SceneObject> Object;
    ScriptTargetSource* Source = nullptr;
};

// The first source with a hit wins and those below it are not asked, so a widget hides the world
// behind it.
Hit HitAt(Vector2 point)
{
    for (ScriptTargetSource* source : ScriptTargetSource::All())
        if (Handle<SceneObject> hit = source->HitTest(point))
            return {hit, source};
    return {};
}

Handle<SceneObject> HitTest(Vector2 point)
{
    return HitAt(point).Object;
}

bool IsInside(const SceneObject& inner, const SceneObject& outer)
{
    return inner.GetTransform()->IsInside(outer.GetTransform());
}

/// Whether the touch is one on the target: it reaches the target or something inside it, or what holds a target that
/// takes no touch itself and takes the touch for it, as a button for its label. A panel behind a widget that takes no
/// touch is no tap on the widget.
bool Reaches(const Hit& hit, const SceneObject& target)
{
    return hit.Object && (IsInside(*hit.Object, target) ||
                          (IsInside(target, *hit.Object) && hit.Source->TakesTouchFor(*hit.Object, target)));
}

/// Why a touch at a point is none on the target.
std::string Missed(const Hit& hit, const SceneObject& target)
{
    if (!hit.Object)
        return "takes no touches";
    if (IsInside(target, *hit.Object))
        return fmt::format("takes no touch: one there reaches {}, which holds it", TargetQuery::PathOf(*hit.Object));
    return "is covered by " + TargetQuery::PathOf(*hit.Object);
}

}

// The order of the tests matters: a square may have an '@' before its bracket, so it is looked for
// before PATH@TEXT. A quoted word skips them all and stays a text, whatever signs it contains. A
// sign at the very start does not count either, and leaves the word to the later forms.
TargetQuery::TargetQuery(ScriptLine::Word word) : _word(std::move(word))
{
    if (const size_t open = _word.Text.find('['); !_word.IsQuoted && open != std::string::npos && open > 0) {
        const std::string_view text = _word.Text;
        // For "Tower@Board[2,3]" at is 5 and open is 11, which gives the piece "Tower", the grid
        // "Board", row 2 and column 3. An '@' after the bracket is not seen here.
        const size_t at = text.substr(0, open).find('@');
        const std::vector<std::string> place = Strings::Split(text.substr(open + 1), ',');
        const auto row = place.size() == 2 ? TryParseInt(place[0]) : std::nullopt;
        const auto column = place.size() == 2 && place[1].ends_with(']')
                                ? TryParseInt(std::string_view(place[1]).substr(0, place[1].size() - 1))
                                : std::nullopt;
        // Refuses an empty piece (at is 0) and an empty grid after the '@'. Without an '@', at is
        // npos and at + 1 wraps round to 0, which cannot equal open, as open is above 0.
        if (!row || !column || at == 0 || at + 1 == open)
            throw ArgumentError("{} is not a square of a grid, [PATH@]GRID[ROW,COLUMN]", _word.Text);
        const bool onPiece = at != std::string_view::npos;
        _square = Square{std::string(onPiece ? text.substr(at + 1, open - at - 1) : text.substr(0, open)), *row,
                         *column, onPiece ? std::string(text.substr(0, at)) : std::string()};
        return;
    }
    if (const size_t at = _word.Text.find('@'); !_word.IsQuoted && at != std::string::npos && at > 0) {
        if (at + 1 == _word.Text.size())
            throw ArgumentError("{} names no text, PATH@TEXT", _word.Text);
        // Copied before the word is cut down to its path: "Buy@Sword" leaves "Buy" in _word and
        // "Sword" here.
        _beside = _word.Text.substr(at + 1);
        _word.Text.resize(at);
        return;
    }
    // Takes the last '#', so a name may itself contain one. "Card#2" leaves "Card" in _word and 2
    // in _nth.
    if (const size_t hash = _word.Text.rfind('#'); !_word.IsQuoted && hash != std::string::npos && hash > 0) {
        const auto nth = TryParseInt(std::string_view(_word.Text).substr(hash + 1));
        if (!nth || *nth < 1)
            throw ArgumentError("{} is not one of what a path names, PATH#N from 1", _word.Text);
        _nth = static_cast<size_t>(*nth);
        _word.Text.resize(hash);
        return;
    }
    // Whatever is not two numbers stays a path, even with a comma in it.
    const std::vector<std::string> parts = Strings::Split(_word.Text, ',');
    if (_word.IsQuoted || parts.size() != 2 || !TryParseFloat(parts[0]) || !TryParseFloat(parts[1]))
        return;
    // Scripts count whole pixels from the top left, while the screen's y runs up, so the point is
    // flipped and moved to the pixel's middle. On a screen 720 high, "100,50" becomes (100.5,
    // 669.5).
    _point = Vector2{ParseFloat(parts[0]) + 0.5f, Screen::Size().Y - ParseFloat(parts[1]) - 0.5f};
    if (!Screen::Area().Contains(*_point))
        throw ArgumentError("{} is off the screen", _word.Text);
}

std::vector<ScriptTarget> TargetQuery::Visible()
{
    return InSceneOrder(CollectOnScreen());
}

std::vector<ScriptTarget> TargetQuery::Touchable()
{
    std::vector<ScriptTarget> touchable = Visible();
    // Wider than Reaches: an object that holds the target counts too, without asking
    // TakesTouchFor, so a label on a panel that takes the touch is kept.
    std::erase_if(touchable, [](const ScriptTarget& target) {
        const Handle<SceneObject> hit = HitTest(target.Area.Center());
        return !hit || !(IsInside(*hit, *target.Owner) || IsInside(*target.Owner, *hit));
    });
    return touchable;
}

// Leaves out the same marks that MatchesOfPath removes from its text, so the result can serve as a
// target's path again.
std::string TargetQuery::PathOf(const SceneObject& object)
{
    return Strings::Replace(object.Path(), "(Clone)", "");
}

std::vector<ScriptTarget> TargetQuery::Matches() const
{
    // A point matches every target whose area contains it, covered or not. A quoted text must
    // equal the whole of a label, not a part of it.
    if (_point || _word.IsQuoted) {
        std::vector<ScriptTarget> visible = CollectOnScreen();
        std::erase_if(visible, [&](const ScriptTarget& target) {
            return _point ? !target.Area.Contains(*_point) : target.Text != _word.Text;
        });
        return InSceneOrder(std::move(visible));
    }

    if (_beside)
        return MatchesBeside(*_beside);
    if (!_square && _nth) {
        std::vector<ScriptTarget> matches = MatchesOfPath(_word.Text);
        // Fewer matches than N is an empty result, not an error. _nth is at least 1, so the
        // subtraction below cannot wrap.
        if (matches.size() < *_nth)
            return {};
        return {std::move(matches[*_nth - 1])};
    }
    if (!_square)
        return MatchesOfPath(_word.Text);
    // A square shows where its grid shows, at the place that the grid's source gives.
    std::vector<ScriptTarget> squares;
    // Where the named squares lie in the world, for finding the pieces that stand on them.
    std::vector<Bounds> places;
    for (ScriptTarget grid : MatchesOfPath(_square->Grid)) {
        for (ScriptTargetSource* source : ScriptTargetSource::All()) {
            if (const auto square = source->Square(*grid.Owner, _square->Row, _square->Column)) {
                // The result keeps the grid as its owner, and only the area shrinks to the square.
                // Later touch tests therefore ask about the grid object.
                grid.Area = square->Area.Intersection(Screen::Area());
                if (!grid.Area.IsEmpty())
                    squares.push_back(grid);
                // Kept even when the square itself is off the screen, since a piece standing on it
                // may still show. The first source that knows the grid settles it.
                places.push_back(square->Place);
                break;
            }
        }
    }
    if (_square->Piece.empty())
        return squares;
    // What stands on the square, wherever it shows.
    std::vector<ScriptTarget> pieces = MatchesOfPath(_square->Piece);
    // A piece belongs to a square by its transform's position alone, so one that leans over a
    // neighbouring square still counts for its own.
    std::erase_if(pieces, [&](const ScriptTarget& piece) {
        const Vector3 origin = piece.Owner->GetTransform()->Position();
        return std::ranges::none_of(places, [&](const Bounds& place) { return place.Contains(origin); });
    });
    return pieces;
}

std::optional<ScriptSquare> TargetQuery::SquareOf() const
{
    if (!_square)
        return std::nullopt;
    // The grid is found through what shows of it, but the square is returned as the source gives
    // it, its area not cut to the screen as in Matches.
    for (const ScriptTarget& grid : MatchesOfPath(_square->Grid))
        for (ScriptTargetSource* source : ScriptTargetSource::All())
            if (auto square = source->Square(*grid.Owner, _square->Row, _square->Column))
                return square;
    return std::nullopt;
}

// Climbs from each visible target to the root and gathers the nodes that the path names, so an
// object that shows nothing is found through its descendants. The climb goes on after a match, so
// of two nested objects with the same name both are found. The results carry no Text.
std::vector<ScriptTarget> TargetQuery::MatchesOfPath(const std::string& text) const
{
    const std::vector<ScriptTarget> visible = CollectOnScreen();
    const std::string path = Strings::Replace(text, "(Clone)", "");
    std::vector<ScriptTarget> matches;
    for (const ScriptTarget& shown : visible) {
        for (const Transform* node = &shown.Owner->TransformReference(); node; node = node->ParentPointer()) {
            if (!PathEndsWith(node, path))
                continue;
            // Several visible descendants lead to the same object, which is listed once with an
            // area around them all: parts at x 0 to 10 and 20 to 30 give 0 to 30.
            const auto known = std::ranges::find(matches, node->GetObject(), &ScriptTarget::Owner);
            if (known == matches.end())
                matches.push_back({node->GetObject(), shown.Area});
            else
                known->Area = known->Area.Union(shown.Area);
        }
    }
    // An object that shows something itself is where that is, whatever sticks out of it.
    for (ScriptTarget& match : matches)
        if (const auto own = std::ranges::find(visible, match.Owner, &ScriptTarget::Owner); own != visible.end())
            match.Area = own->Area;
    return InSceneOrder(std::move(matches));
}

// Keeps the matches with the fewest steps up to an object that holds a label with the text. With
// the label "Sword" in one of two cards in a list, that card's button gets there in 1 step,
// through its card, and the other card's button in 2, through the list. Matches that tie are all
// kept.
std::vector<ScriptTarget> TargetQuery::MatchesBeside(const std::string& text) const
{
    std::vector<Handle<SceneObject>> labels;
    for (const ScriptTarget& shown : CollectOnScreen())
        if (shown.Text == text)
            labels.push_back(shown.Owner);
    // How many steps up from a match its nearest holder of such a label lies.
    const auto stepsToLabel = [&](const ScriptTarget& match) -> std::optional<int> {
        int steps = 0;
        for (const Transform* node = &match.Owner->TransformReference(); node; node = node->ParentPointer(), ++steps)
            if (std::ranges::any_of(
                    labels, [&](const Handle<SceneObject>& label) { return IsInside(*label, *node->GetObject()); }))
                return steps;
        return std::nullopt;
    };
    std::vector<ScriptTarget> matches = MatchesOfPath(_word.Text);
    std::vector<std::optional<int>> steps;
    std::optional<int> nearest;
    for (const ScriptTarget& match : matches) {
        steps.push_back(stepsToLabel(match));
        if (steps.back() && (!nearest || *steps.back() < *nearest))
            nearest = steps.back();
    }
    std::vector<ScriptTarget> nearestMatches;
    // The test of nearest matters when no label reads the text: the steps are then all empty and
    // would equal an empty nearest, letting every match through.
    for (size_t index = 0; index < matches.size(); ++index)
        if (nearest && steps[index] == nearest)
            nearestMatches.push_back(std::move(matches[index]));
    return nearestMatches;
}

std::vector<std::string> TargetQuery::Texts() const
{
    const std::vector<ScriptTarget> matches = Matches();
    std::vector<std::string> texts;
    for (const ScriptTarget& shown : CollectOnScreen()) {
        // A point also matches the panels under it, so there only a match's own text counts;
        // otherwise a panel would bring in every label it holds.
        const auto holdsIt = [&](const ScriptTarget& match) {
            return _point ? shown.Owner == match.Owner : IsInside(*shown.Owner, *match.Owner);
        };
        if (!shown.Text.empty() && std::ranges::any_of(matches, holdsIt))
            texts.push_back(shown.Text);
    }
    return texts;
}

std::optional<Vector2> TargetQuery::Middle() const
{
    // A point is its own middle, even with nothing there.
    if (_point)
        return _point;
    const std::vector<ScriptTarget> matches = Matches();
    return matches.empty() ? std::nullopt : std::optional(matches.front().Area.Center());
}

namespace {

/// The middle first; where something lies over it, another part that shows, as a player would tap.
constexpr Vector2 Spots[] = {{0.5f, 0.5f},   {0.5f, 0.25f},  {0.5f, 0.75f},  {0.25f, 0.5f}, {0.75f, 0.5f},
                             {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};

}

std::optional<Vector2> TargetQuery::TouchPoint(std::string& obstacle, bool forDrag) const
{
    // A point is taken as it stands, with no hit test, and obstacle is left alone.
    if (_point)
        return _point;
    // The answer if there are no matches at all. It is written before the search, so obstacle
    // means something only when no point is returned.
    obstacle = "is not visible";
    // A square is a place on its grid's floor, which takes the touch wherever the square shows.
    const bool held = forDrag || (_square && _square->Piece.empty());
    for (const ScriptTarget& match : Matches()) {
        for (const Vector2& spot : Spots) {
            // A match at x 100 and 40 wide is tried at x 120 first, then also at 110 and 130.
            const Vector2 point{match.Area.X + match.Area.Width * spot.X, match.Area.Y + match.Area.Height * spot.Y};
            const Hit hit = HitAt(point);
            if (Reaches(hit, *match.Owner) || (held && hit.Object && IsInside(*match.Owner, *hit.Object)))
                return point;
            // Only the middle's result is reported, not that of the other spots. With several
            // matches the last one's reason remains.
            if (&spot == &Spots[0])
                obstacle = Missed(hit, *match.Owner);
        }
    }
    return std::nullopt;
}

std::optional<Vector2> TargetQuery::UntouchedPoint(std::string& obstacle, bool& taken) const
{
    taken = false;
    obstacle = "is not visible";
    // Tells whether nothing takes a touch at the point, and otherwise notes why. A hit on the
    // match sets taken; a hit on something else only gives a reason, and the first such reason is
    // kept.
    const auto untouched = [&](Vector2 point, const Handle<SceneObject>& owner) {
        const Hit hit = HitAt(point);
        if (!hit.Object)
            return true;
        // Flipped back to count from the top, as scripts write points: y 669.5 on a screen 720
        // high becomes 50.5.
        const Vector2 shown{point.X, Screen::Size().Y - point.Y};
        // A bare point has no owner, so whatever takes the touch there counts as the target taking
        // it.
        if (!owner || Reaches(hit, *owner)) {
            taken = true;
            obstacle = fmt::format("takes the touch at {:.0f},{:.0f}: {}", shown.X, shown.Y, PathOf(*hit.Object));
        } else if (obstacle == "is not visible") {
            obstacle = Missed(hit, *owner);
        }
        return false;
    };
    if (_point)
        return untouched(*_point, {}) ? _point : std::nullopt;
    for (const ScriptTarget& match : Matches())
        for (const Vector2& spot : Spots) {
            const Vector2 point{match.Area.X + match.Area.Width * spot.X, match.Area.Y + match.Area.Height * spot.Y};
            if (untouched(point, match.Owner))
                return point;
            // One match that takes the touch ends the whole search, so a free spot on a later
            // match cannot hide it.
            if (taken)
                return std::nullopt;
        }
    return std::nullopt;
}

Handle<SceneObject> TargetQuery::WidgetAt(Vector2 screenPoint)
{
    // Sources below 0 show the world and are passed over.
    for (ScriptTargetSource* source : ScriptTargetSource::All())
        if (source->Depth() >= 0)
            if (Handle<SceneObject> hit = source->HitTest(screenPoint))
                return hit;
    return {};
}

std::optional<std::string> TargetQuery::Obstruction(const std::vector<TargetQuery>& passedOver) const
{
    const auto matches = Matches();
    if (matches.empty())
        return "is not visible";
    // The areas are cut at the screen's edges, so one that reaches an edge may go on past it.
    const Rect screen = Screen::Area();
    // Four steps make five points each way, so 25 for each match. A widget that lies between them
    // goes unnoticed.
    constexpr int Steps = 4;
    for (const ScriptTarget& match : matches) {
        const Rect& area = match.Area;
        if (area.X <= screen.X || area.Y <= screen.Y || area.XMax() >= screen.XMax() || area.YMax() >= screen.YMax())
            return fmt::format("reaches the edge of the screen at {},{} {}x{}", area.X, area.Y, area.Width,
                               area.Height);
        for (int row = 0; row <= Steps; ++row)
            for (int column = 0; column <= Steps; ++column) {
                // The outer points lie half a pixel inside the area, so that they do not hit a
                // neighbour at its border. An area at x 100 and 41 wide is tried at 100.5, 110.5
                // and so on up to 140.5.
                const Vector2 point{area.X + 0.5f + (area.Width - 1) * float(column) / Steps,
                                    area.Y + 0.5f + (area.Height - 1) * float(row) / Steps};
                const Handle<SceneObject> widget = WidgetAt(point);
                // What lies inside the match, or holds it, does not cover it. The passed-over
                // targets are asked last, because each Holds searches the screen again.
                if (widget && !IsInside(*widget, *match.Owner) && !IsInside(*match.Owner, *widget) &&
                    std::ranges::none_of(passedOver, [&](const TargetQuery& passed) { return passed.Holds(*widget); }))
                    return fmt::format("lies under {} at {},{}", PathOf(*widget), point.X, point.Y);
            }
    }
    return std::nullopt;
}

std::string TargetQuery::ToString() const
{
    // The constructor cut these endings off the word, so they are put back: "Card" and 2 give
    // "Card#2". Squares and points still have their full text in _word.
    if (_nth)
        return fmt::format("{}#{}", _word.Text, *_nth);
    if (_beside)
        return fmt::format("{}@{}", _word.Text, *_beside);
    return _word.IsQuoted ? fmt::format("\"{}\"", _word.Text) : _word.Text;
}

bool TargetQuery::Holds(const SceneObject& object) const
{
    return std::ranges::any_of(Matches(), [&](const ScriptTarget& match) { return IsInside(object, *match.Owner); });
}
