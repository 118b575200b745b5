#pragma once

#include <cstddef>
#include <memory>
#include <string>

/// The base of shared things that hand out references to themselves (`Self`, `Weak`, `Keep`), travel in a
/// `Value` or are reached through their class description. Make them with `New<T>(...)` and inherit publicly,
/// once. Interfaces and mix-ins do not derive from it.
class Object {
public:
    virtual ~Object() = default;

    /// The full name of the class, unless overridden.
    virtual std::string ToString() const;

    /// True once a scene thing has been destroyed, though its memory lives on to the end of the frame.
    bool IsDestroyed() const { return _isDestroyed; }

    /// Set from the start of the constructor; empty for an object that `New` did not make.
    const std::weak_ptr<Object>& WeakSelf() const { return _self; }

protected:
    Object();
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }

    /// Run by `New` after the constructor, for work that needs the virtual functions of the whole object.
    virtual void OnConstructed() {}

    void MarkDestroyed() { _isDestroyed = true; }

private:
    friend class Construction;

    std::weak_ptr<Object> _self;
    bool _isDestroyed = false;
};

/// How `New` tells the object being built in some storage who owns that storage.
class Construction {
public:
    Construction(std::shared_ptr<void> owner, const void* storage, std::size_t size);
    Construction(const Construction&) = delete;
    Construction& operator=(const Construction&) = delete;
    ~Construction();

    static void Finish(Object& object) { object.OnConstructed(); }

private:
    friend class Object;

    std::shared_ptr<void> _owner;
    const std::byte* _begin;
    const std::byte* _end;
    Construction* _outer;
};
