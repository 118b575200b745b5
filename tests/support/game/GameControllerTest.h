#pragma once

#include "controller/GameController.h"
#include "engine/scene/SceneObject.h"
#include "net/NetworkManager.h"
#include "player/UserDataService.h"
#include "simulation/CharacterService.h"
#include "support/game/FoundationTest.h"

#include <functional>

/// The game controller as a screen finds it in the game: over the player's data, with the service of her characters.
class GameControllerTest : public virtual FoundationTest {
protected:
    /// Makes the controller, lets `give` hand it whatever more the screen reaches for, and runs its first frame, which
    /// gives the network manager its handler. Its tick is then off: it would reach for a boutique, which a screen's
    /// test has none of.
    void StartGameController(const Ptr<UserDataService>& data, const std::function<void(GameController&)>& give = {})
    {
        SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
        Game = SceneObject::Create("GameController")->AddComponent<GameController>();
        Game->UserDataService = data;
        Game->CharacterService = New<Korrin::Services::CharacterService>(data, nullptr);
        if (give)
            give(*Game);
        RunFrames(1);
        Game->EnableGameTick(false);
    }

    Handle<GameController> Game;
};
