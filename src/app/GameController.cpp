#include "app/GameController.h"

Handle<GameController> GameController::Instance()
{
    return {};
}

void GameController::StartProfile(const std::string&) {}
void GameController::EndProfile(const std::string&, bool) {}
