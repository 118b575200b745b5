#pragma once

#include "engine/animation/PoseMixer.h"

class ClassInfo;

/// The states and rules of an animator controller, as its XML gives them. It never changes once read.
struct StateMachine {
    struct Parameter {
        std::string Name;
        bool IsTrigger = false;
        float Default = 0;
    };

    struct Condition {
        int Parameter = 0;
        /// One of < > = !, the last for "differs".
        char Test = '!';
        float Operand = 0;
    };

    struct Transition {
        int To = 0;
        float Seconds = 0;
        /// How far the state must have played, with 1 for its end.
        std::optional<float> ExitTime;
        std::vector<Condition> Conditions;
    };

    struct State {
        std::string Name;
        /// Into `Clips`; none for a state that shows the layers below.
        std::optional<int> Clip;
        bool Loop = false;
        float Speed = 1;
        /// Multiplies the speed.
        std::optional<int> SpeedParameter;
        /// The part of the clip that is skipped.
        float Start = 0;
        /// The seconds over which it takes over when it is played by name.
        float BlendIn = 0;
        const ClassInfo* Behaviour = nullptr;
        std::vector<Transition> Transitions;
    };

    struct Layer {
        std::string Name;
        float Weight = 1;
        BoneMask Mask;
        /// It starts in the first.
        std::vector<State> States;
    };

    /// A place for a clip, which an override controller fills by this name.
    struct ClipSlot {
        std::string Name;
        /// The clip that plays unless overridden, if it exists.
        std::string Source;
        /// How long the slot plays while its clip is empty.
        float Seconds = 1;
    };

    std::vector<Parameter> Parameters;
    std::vector<ClipSlot> Clips;
    std::vector<Layer> Layers;

    /// Throws FormatError with the file and line of a mistake.
    static StateMachine Parse(std::string_view xml, std::string path);
};
