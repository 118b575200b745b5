#pragma once

#include "runtime/Object.h"
#include "runtime/Ptr.h"

#include <string>
#include <vector>

class Json;

namespace Vessa::CharacterSystem {

/// One choice of a step: the face plays on the head, the body on every other layer.
struct AnimationSet {
    int FaceAnimationId = 0;
    int BodyAnimationId = 0;

    bool operator==(const AnimationSet&) const = default;
};

/// The alternatives of one step.
using AnimationSetList = std::vector<AnimationSet>;

/// An asset that holds a sequence as text.
class IAnimationSetSequence {
public:
    virtual ~IAnimationSetSequence() = default;
    virtual int AppLibraryAnimationSetId() const = 0;
    virtual void SetAppLibraryAnimationSetId(int id) = 0;
    virtual std::string JsonData() const = 0;
    virtual void SetJsonData(std::string json) = 0;
};

/// Steps of alternatives, read from JSON of the form [[[face, body], ...], ...]. Walked, it never ends: after the
/// last step comes the first, and each step picks one of its sets with the shared random source.
class AnimationSetSequence : public Object {
public:
    class AnimationSetSequenceEnumerator;

    AnimationSetSequence() = default;
    /// These throw `FormatError` for a document of the wrong shape.
    explicit AnimationSetSequence(const IAnimationSetSequence& asset);
    explicit AnimationSetSequence(const Json& document);

    std::vector<AnimationSetList> Steps;

    /// Appends the steps of a document. Steps read before a fault stay.
    void ApplyJsonData(const std::string& jsondata);
    void ApplyData(const Json& document);
    /// Every id once, in the order in which it first appears.
    std::vector<int> GetAllAnimationIds() const;
    Ptr<AnimationSetSequenceEnumerator> GetEnumerator();
};

class AnimationSetSequence::AnimationSetSequenceEnumerator : public Object {
public:
    explicit AnimationSetSequenceEnumerator(Ptr<AnimationSetSequence> sequence) : _sequence(std::move(sequence)) {}

    /// False only for a sequence without steps. A step without sets throws `StateError`.
    bool MoveNext();
    const AnimationSet& Current() const { return _current; }
    const AnimationSetList* CurrentAnimationSetList() const { return _list; }
    /// Starts again at the first step; `Current` keeps the last pair.
    void Reset();
    void Dispose();

private:
    Ptr<AnimationSetSequence> _sequence;
    int _index = -1;
    AnimationSet _current;
    const AnimationSetList* _list = nullptr;
};

}
