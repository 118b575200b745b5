/*
 * Turns a JSON document into steps of face and body pairs and walks them in an endless circle.
 * Both constructors and ApplyJsonData end in ApplyData, which checks each nesting level before
 * reading it and appends to Steps. An enumerator holds the sequence and reads its Steps directly
 * on every MoveNext, so steps appended later join the walk.
 */
#include "characters/animation/AnimationSetSequence.h"

#include "runtime/Error.h"
#include "runtime/Random.h"
#include "runtime/formats/Json.h"

#include <charconv>

namespace Vessa::CharacterSystem {
namespace {

std::string KindName(const Json& value)
{
    switch (value.GetKind()) {
    case Json::Kind::Null: return "null";
    case Json::Kind::Boolean: return "Boolean";
    case Json::Kind::Number: return "Double";
    case Json::Kind::Text: return "String";
    case Json::Kind::List: return "List";
    case Json::Kind::Table: return "Dictionary";
    }
    return "unknown";
}

const Json& AnimationIdAt(const Json& pair, int position)
{
    const Json& value = pair.At(position);
    if (!value.IsNumber())
        throw FormatError("Invalid data format, int animation id expected, position {} is [{} of type {}]", position,
                          value.ToString(), KindName(value));
    return value;
}

// Parsing the text instead of casting the number rejects what an int cannot hold: "12" is read to
// its end, "12.5" stops at the point and throws, and a value beyond the int range fails in
// from_chars.
int AnimationId(const Json& value)
{
    const std::string text = value.ToString();
    int id = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (failure != std::errc() || end != text.data() + text.size())
        throw FormatError("Invalid animation id {}", text);
    return id;
}

}

AnimationSetSequence::AnimationSetSequence(const IAnimationSetSequence& asset)
{
    ApplyJsonData(asset.JsonData());
}

AnimationSetSequence::AnimationSetSequence(const Json& document)
{
    ApplyData(document);
}

void AnimationSetSequence::ApplyJsonData(const std::string& jsondata)
{
    ApplyData(Json::Parse(jsondata));
}

void AnimationSetSequence::ApplyData(const Json& document)
{
    if (!document.IsList())
        throw FormatError("Invalid data format, the sequence is not a list!");
    for (const Json& step : document.Items()) {
        if (!step.IsList())
            throw FormatError("Invalid data format, not a list!");
        AnimationSetList list;
        for (const Json& pair : step.Items()) {
            if (!pair.IsList())
                throw FormatError("Invalid data format, element is not a list!");
            // A single element passes this check on purpose of the messages below: its face is
            // tested first, then the absent body is reported as position 1.
            if (pair.Count() < 1 || pair.Count() > 2)
                throw FormatError("Invalid data format, element count out of range, count = {}!", pair.Count());
            // Both are checked to be numbers before either is read as a whole one.
            const Json& face = AnimationIdAt(pair, 0);
            if (pair.Count() < 2)
                throw FormatError("Invalid data format, int animation id expected, position 1 is [ of type none]");
            const Json& body = AnimationIdAt(pair, 1);
            list.push_back({AnimationId(face), AnimationId(body)});
        }
        // Appended only when all its pairs have passed, so a fault never leaves a half-read step
        // behind.
        Steps.push_back(std::move(list));
    }
}

// The face of a set comes before its body: the steps [[3, 5], [3, 8]] and [[5, 9]] give 3, 5, 8,
// 9.
std::vector<int> AnimationSetSequence::GetAllAnimationIds() const
{
    std::vector<int> ids;
    for (const AnimationSetList& step : Steps)
        for (const AnimationSet& set : step)
            for (const int id : {set.FaceAnimationId, set.BodyAnimationId})
                if (std::ranges::find(ids, id) == ids.end())
                    ids.push_back(id);
    return ids;
}

Ptr<AnimationSetSequence::AnimationSetSequenceEnumerator> AnimationSetSequence::GetEnumerator()
{
    return New<AnimationSetSequenceEnumerator>(Self(this));
}

bool AnimationSetSequence::AnimationSetSequenceEnumerator::MoveNext()
{
    // The sequence is also null after Dispose, and the walk then ends in the same way.
    if (!_sequence || _sequence->Steps.empty())
        return false;
    // The start value -1 leads to step 0; with three steps, index 2 wraps to 0. The index moves
    // before the check for an empty step, so a call after that error goes on with the following
    // step.
    _index = (_index + 1) % int(_sequence->Steps.size());
    // Points into Steps, so the list handed out is good only until Steps changes.
    _list = &_sequence->Steps.at(_index);
    if (_list->empty())
        throw StateError("Step {} of the animation sequence has nothing to choose", _index);
    _current = _list->at(Random::Shared().Range(0, int(_list->size())));
    return true;
}

void AnimationSetSequence::AnimationSetSequenceEnumerator::Reset()
{
    _list = nullptr;
    _index = -1;
}

// The list pointer goes along with the sequence, whose steps it points into; the last pair stays
// readable.
void AnimationSetSequence::AnimationSetSequenceEnumerator::Dispose()
{
    _sequence = nullptr;
    _list = nullptr;
}

}
