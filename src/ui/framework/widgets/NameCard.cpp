/*
 * Queues the card's whole appearance as one tween sequence on its positioner and returns at once.
 * The blocker and card are shown right away, and the sequence's last callback hides them again, so
 * its steps must stay in this order.
 */
#include "ui/framework/widgets/NameCard.h"

#include "controller/GameController.h"
#include "engine/scene/Transform.h"
#include "foundation/sound/SoundService.h"
#include "kits/tween/Tweens.h"
#include "ui/framework/widgets/ShowIfThere.h"

void PlayNameCard(Object* owner, const Handle<SceneObject>& card, const Handle<SceneObject>& positioner,
                  const Handle<SceneObject>& blocker, float from, std::function<void()> done)
{
    SetActive(blocker, true);
    const auto place = positioner->GetTransform();
    place->SetLocalPosition(place->LocalPosition().WithY(from));
    SetActive(card, true);
    Tweens::Sequence()
        .Append(Tweens::LocalMove(place, Axis::Y, 0, 0))
        .AppendCallback(Weak(owner,
                             [] {
                                 // Without a game controller or sound service the card plays
                                 // silently.
                                 if (const auto game = GameController::Instance(); game && game->SoundService)
                                     game->SoundService->PlaySoundEffect("OpenBoxItem");
                             }))
        .AppendInterval(3.5f)
        .Append(Tweens::LocalMove(place, Axis::Y, from, 0.5f))
        .AppendCallback(Weak(owner, [card, blocker, done = std::move(done)] {
            // Both are hidden before `done` runs, so a `done` that plays another card does not
            // have it hidden again.
            SetActive(card, false);
            SetActive(blocker, false);
            done();
        }));
}
