#pragma once

#include "engine/scene/Component.h"

namespace Ui {
class Tweener;
}

/// Plays the tweens on and under its object in phases, by their groups 0 to `Phases` - 1. The tweens of a phase are
/// given one duration and one delay; those of a negative group are kept disabled.
class TweenController : public Component {
public:
    int Phases = 0;

    /// After the last phase this only rewinds.
    void PlayNext();

private:
    void OnFirstFrame() override;
    void OnEnable() override { PlayNext(); }
    void KeepInStep(const std::vector<Handle<Ui::Tweener>>& phase);

    std::vector<std::vector<Handle<Ui::Tweener>>> _phaseTweens;
    std::vector<Handle<Ui::Tweener>> _disabledTweens;
    std::size_t _currentPhase = 0;
};
