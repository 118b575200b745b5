#pragma once

#include "runtime/Handle.h"
#include "runtime/Ptr.h"

#include <string>
#include <vector>

/// The base of all that the engine owns and callers reach by Handle: objects, components, textures, meshes, clips.
/// Make one with NewThing. It lives until it is given to Destroy or DestroyNow; its memory is freed between frames,
/// so a plain pointer to it is good until the frame ends. Main thread only.
class SceneThing : public Object {
public:
    SceneThing();
    SceneThing(const SceneThing&) = delete;
    SceneThing& operator=(const SceneThing&) = delete;

    virtual const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }
    /// Unique, and greater for younger things.
    int InstanceId() const { return _instanceId; }
    /// Whether its destruction has been asked for or has begun.
    bool IsDoomed() const { return _doomed || _tearingDown; }

    /// Everything that is alive, oldest first.
    static std::vector<Handle<SceneThing>> All();
    static int LiveCount();
    /// Takes ownership; NewThing calls it.
    static void Adopt(Ptr<SceneThing> thing);

protected:
    /// Frees what the thing holds. Runs once, at its destruction, while handles to it still work.
    virtual void Release() {}

private:
    friend class Component;
    friend class Frame;
    friend class SceneObject;
    friend class Transform;
    friend void Destroy(const Handle<SceneThing>&, float);
    friend void DestroyNow(const Handle<SceneThing>&);

    virtual void TearDown();
    void Bury();
    static void DestroyDoomed();
    static void FreeBuried();

    std::string _name;
    int _instanceId;
    int _slot = -1;
    bool _doomed = false;
    bool _tearingDown = false;
};

template <class T, class... Args> Handle<T> NewThing(Args&&... args)
{
    Ptr<T> thing = New<T>(std::forward<Args>(args)...);
    SceneThing::Adopt(thing);
    return thing;
}

/// Destroys at the end of this frame, or of the one in which the scaled delay has passed. Until then nothing changes.
/// An empty or dead handle is harmless.
void Destroy(const Handle<SceneThing>& thing, float delay = 0);
/// Destroys within the call.
void DestroyNow(const Handle<SceneThing>& thing);
