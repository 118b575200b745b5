/*
 * Builds a StateMachine from the XML of an animator controller. Reader goes through the root's
 * children in document order and turns each name into an index into what it has read so far, so
 * parameters and clips must be declared above the layers that use them. Transitions are resolved
 * once all states of their layer are known. Mistakes end the reading with an exception, so no
 * half-read machine is returned.
 */
#include "engine/animation/StateMachine.h"

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/resources/XmlForm.h"
#include "runtime/reflection/ClassInfo.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace {

// Of entries with the same name the first is found. An unknown name throws, so callers can store
// the result unchecked.
template <class List> int IndexOf(const List& list, std::string_view name)
{
    for (int index = 0; const auto& entry : list) {
        if (entry.Name == name)
            return index;
        ++index;
    }
    throw FormatError("\"{}\" is not declared", name);
}

std::vector<std::string> ListOf(const XmlElement& element, std::string_view attribute)
{
    std::vector<std::string> items = Strings::Split(element.AttributeOr(attribute), ';', Strings::Empty::Remove);
    // Trimming allows spaces around the separators: "Arm; Leg" gives "Arm" and "Leg".
    for (std::string& item : items)
        item = Strings::Trim(item);
    return items;
}

class Reader {
public:
    Reader(std::string_view xml, std::string path) : _form(xml, std::move(path)) {}

    StateMachine Read()
    {
        for (const XmlElement& element : _form.Root().Children) {
            if (element.Name == "Bool" || element.Name == "Int" || element.Name == "Float" || element.Name == "Trigger")
                _form.Read(element, {"name", "default"}, [&] { ReadParameter(element); });
            else if (element.Name == "Clip")
                _form.Read(element, {"name", "source", "seconds"}, [&] { ReadClip(element); });
            else if (element.Name == "Layer")
                _form.Read(element, {"name", "weight", "only", "except"}, [&] { ReadLayer(element); });
            else
                _form.Refuse(element);
        }
        // Moves the machine out, so a Reader can be used only once.
        return std::move(_machine);
    }

private:
    void ReadParameter(const XmlElement& element)
    {
        // All kinds of parameter are kept as a float, with 0 and 1 for a flag, so that one form of
        // condition can test them all.
        const float initial =
            element.Name == "Bool" ? XmlForm::Flag(element, "default", false) : XmlForm::Number(element, "default", 0);
        _machine.Parameters.push_back({element.RequiredAttribute("name"), element.Name == "Trigger", initial});
    }

    void ReadClip(const XmlElement& element)
    {
        _machine.Clips.push_back(
            {element.RequiredAttribute("name"), element.AttributeOr("source"), XmlForm::Number(element, "seconds", 1)});
    }

    void ReadLayer(const XmlElement& element)
    {
        StateMachine::Layer layer{element.AttributeOr("name"),
                                  XmlForm::Number(element, "weight", 1),
                                  {ListOf(element, "only"), ListOf(element, "except")}};
        // A layer starts in its first state, so it cannot do without one.
        if (element.Children.empty())
            throw FormatError("A layer needs a state");
        for (const XmlElement& child : element.Children) {
            if (child.Name != "State")
                _form.Refuse(child);
            _form.Read(child, {"name", "clip", "loop", "speed", "speedParameter", "start", "blendIn", "behaviour"},
                       [&] { layer.States.push_back(ReadState(child)); });
        }
        // A second pass, because a transition may lead to a state declared further down. The first
        // pass added one state for each child, so both lists share the index.
        for (std::size_t state = 0; state < layer.States.size(); ++state) {
            for (const XmlElement& child : element.Children[state].Children) {
                if (child.Name != "Transition")
                    _form.Refuse(child);
                _form.Read(child, {"to", "seconds", "exitTime", "when"},
                           [&] { layer.States[state].Transitions.push_back(ReadTransition(child, layer)); });
            }
        }
        _machine.Layers.push_back(std::move(layer));
    }

    StateMachine::State ReadState(const XmlElement& element) const
    {
        // Transitions stay empty here, as ReadLayer adds them once all states of the layer exist.
        StateMachine::State state{
            .Name = element.RequiredAttribute("name"),
            .Loop = XmlForm::Flag(element, "loop", false),
            .Speed = XmlForm::Number(element, "speed", 1),
            .Start = XmlForm::Number(element, "start", 0),
            .BlendIn = XmlForm::Number(element, "blendIn", 0),
        };
        // A missing attribute leaves the index empty, which is allowed; a name that is given but
        // not declared throws.
        if (element.HasAttribute("clip"))
            state.Clip = IndexOf(_machine.Clips, element.RequiredAttribute("clip"));
        if (element.HasAttribute("speedParameter"))
            state.SpeedParameter = IndexOf(_machine.Parameters, element.RequiredAttribute("speedParameter"));
        if (element.HasAttribute("behaviour")) {
            state.Behaviour = ClassInfo::Find(element.RequiredAttribute("behaviour"));
            // Checked while reading, so whoever uses a state's class can rely on its being null or
            // a StateMachineBehaviour.
            if (!state.Behaviour || !state.Behaviour->IsA(typeid(StateMachineBehaviour)))
                throw FormatError("\"{}\" is not a state machine behaviour", element.RequiredAttribute("behaviour"));
        }
        return state;
    }

    StateMachine::Transition ReadTransition(const XmlElement& element, const StateMachine::Layer& layer) const
    {
        StateMachine::Transition transition{IndexOf(layer.States, element.RequiredAttribute("to")),
                                            XmlForm::Number(element, "seconds", 0)};
        // "Speed above 0.1; not Jumping" becomes two conditions: Speed > 0.1 and Jumping = 0.
        for (const std::string& condition : ListOf(element, "when"))
            transition.Conditions.push_back(ReadCondition(condition));
        // With neither conditions nor an exit time the transition waits for the end of the state,
        // at 1. With conditions alone ExitTime stays empty, so they are not tied to how far the
        // state has played.
        if (element.HasAttribute("exitTime") || transition.Conditions.empty())
            transition.ExitTime = XmlForm::Number(element, "exitTime", 1);
        return transition;
    }

    /// "Name", "not Name", or "Name above 1" with above, below, is or isnt.
    StateMachine::Condition ReadCondition(std::string_view text) const
    {
        static const std::map<std::string_view, char> tests = {
            {"above", '>'}, {"below", '<'}, {"is", '='}, {"isnt", '!'}};
        const std::vector<std::string> words = Strings::Split(text, ' ', Strings::Empty::Remove);
        // A name alone means "differs from 0" and "not" means "equals 0", which suits flags as
        // well as numbers. Since words are parted at spaces, a parameter whose name holds a space
        // cannot be used in a condition.
        if (words.size() == 1)
            return {IndexOf(_machine.Parameters, words[0]), '!', 0};
        if (words.size() == 2 && words[0] == "not")
            return {IndexOf(_machine.Parameters, words[1]), '=', 0};
        if (words.size() == 3 && tests.contains(words[1]))
            return {IndexOf(_machine.Parameters, words[0]), tests.at(words[1]), ParseFloat(words[2])};
        throw FormatError("\"{}\" is not a condition", text);
    }

    XmlForm _form;
    StateMachine _machine;
};

}

StateMachine StateMachine::Parse(std::string_view xml, std::string path)
{
    return Reader(xml, std::move(path)).Read();
}
