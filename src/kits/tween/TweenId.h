/*
 * A key for finding tweens, which refers to an object without keeping it alive.
 */
#pragma once

#include "runtime/Handle.h"

#include <string>

/// Names tweens: by a text or by any object.
class TweenId {
public:
    TweenId(std::string text) : _text(std::move(text)) {}
    TweenId(const char* text) : _text(text) {}
    TweenId(const Object* object) : _object(object ? object->WeakSelf() : std::weak_ptr<Object>()) {}
    template <class T> TweenId(const Handle<T>& thing) : TweenId(thing.Get()) {}
    template <class T> TweenId(const Ptr<T>& object) : TweenId(object.get()) {}

    bool operator==(const TweenId& other) const
    {
        // Comparing owners both ways tests for the same control block, so ids still compare
        // correctly after their object has been destroyed.
        return _text == other._text && !_object.owner_before(other._object) && !other._object.owner_before(_object);
    }

private:
    std::string _text;
    std::weak_ptr<Object> _object;
};
