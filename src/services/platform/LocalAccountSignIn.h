#pragma once

#include "device/SignIn.h"

#include <functional>

/// Signing in with an account of the game's own server, where the platform has no account service: the player types
/// the account's name and its pass phrase, chosen at the account's first sign-in, and the server gives that name its
/// lasting id. A phrase or a name that the server refuses is asked for again with the server's words.
namespace LocalAccountSignIn {

inline constexpr auto ModelName = "Vessa_UserService_AccountService";

/// Becomes the way to sign in with a social account. Only where there is a server to ask.
void Install();

/// Asks the player for the account's name and pass phrase and the server for its id, and answers once on the main
/// thread; a player who calls it off gets SignIn::CancelledMessage.
void Ask(std::function<void(const SignIn::Result&)> answer);

}
