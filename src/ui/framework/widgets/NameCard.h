#pragma once

#include "engine/scene/SceneObject.h"
#include "runtime/Handle.h"

#include <functional>

class Object;

/// The card that names what the player has just had, over the blocker that holds back the screen's other taps. Both
/// show; the card stands at once where its positioner rests, with the sound "OpenBoxItem", stays 3.5 s and sinks to
/// the positioner's local height `from` over 0.5 s; then the card and the blocker hide, and `done` runs. Nothing more
/// runs once `owner` has gone.
void PlayNameCard(Object* owner, const Handle<SceneObject>& card, const Handle<SceneObject>& positioner,
                  const Handle<SceneObject>& blocker, float from, std::function<void()> done);
