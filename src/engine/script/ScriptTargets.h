#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "runtime/Handle.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class SceneObject;

/// Something that a script can wait for, read or tap.
struct ScriptTarget {
    Handle<SceneObject> Owner;
    /// In screen pixels, y up: the part that is not clipped away.
    Rect Area;
    /// What a label shows, without markup; empty for anything else.
    std::string Text;
};

/// A square of a grid, as scripts see it.
struct ScriptSquare {
    /// In screen pixels, y up: around the square's middle, and inside the square wherever a touch lands in it.
    Rect Area;
    /// In the world: the square from the floor up, which holds the origin of what stands on it.
    Bounds Place;
    /// The names of the tiles laid on it, one for each layer of its grid that has one there.
    std::vector<std::string> Tiles;
    /// Of its grid.
    int Rows = 0;
    int Columns = 0;
};

/// How a layer that puts things on the screen shows them to scripts. Keep one as a static: it registers itself.
class ScriptTargetSource {
public:
    ScriptTargetSource();
    ScriptTargetSource(const ScriptTargetSource&) = delete;
    ScriptTargetSource& operator=(const ScriptTargetSource&) = delete;
    virtual ~ScriptTargetSource();

    /// Adds everything that the player can see, in any order.
    virtual void Collect(std::vector<ScriptTarget>& targets) = 0;
    /// The object that would take a touch at this point, by the real hit test.
    virtual Handle<SceneObject> HitTest(Vector2 screenPoint) = 0;
    /// Whether a touch that this source's hit test gave to `hit` is taken for `inner`, which lies inside it: as a
    /// button takes a touch on its label. Never where `inner`, or anything between them, could take a touch itself.
    virtual bool TakesTouchFor(const SceneObject& /*hit*/, const SceneObject& /*inner*/) { return false; }
    /// Sources are asked for hits from the highest down: widgets are 0, the world lies below.
    virtual int Depth() const { return 0; }
    /// A square of a grid on this object, for grids that this source knows.
    virtual std::optional<ScriptSquare> Square(const SceneObject& /*grid*/, int /*row*/, int /*column*/)
    {
        return std::nullopt;
    }

    /// Front to back.
    static std::vector<ScriptTargetSource*> All();
};
