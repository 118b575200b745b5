#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace Ui {
class Tweener;
}

/// Plays the kit's tweens of its object and children in phases, one after another: a tween's group is its phase, and a
/// tween of a negative group is kept disabled. The tweens of a phase run in step, at the longest duration and delay
/// among them; the first of them, when it ends, starts the next phase, and after the last the controller rewinds. It
/// plays whenever it is enabled, once it has collected its tweens at its first frame.
class TweenController : public Component {
public:
    /// Phases are the groups 0 to phases - 1.
    int phases = 0;
    /// The phase to play next.
    int currentPhase = 0;

    bool IsReady() const { return _ready; }
    const std::vector<Handle<Ui::Tweener>>& PhaseTweens(int phase) const { return _phaseTweens.at(phase); }
    void PlayNext();
    void Resume() { PlayNext(); }

protected:
    void OnEnable() override { PlayNext(); }
    void OnFirstFrame() override { Init(); }

private:
    void Init();
    void DisableLeftOut() const;

    bool _ready = false;
    std::vector<float> _phaseMaxDuration, _phaseMaxDelay;
    std::vector<Handle<Ui::Tweener>> _disabledTweens;
    std::vector<std::vector<Handle<Ui::Tweener>>> _phaseTweens;
};
