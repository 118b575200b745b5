#pragma once

/// Signing in with an account of the game's own server, where the platform has no account service: the player types
/// the account's name and the server gives that name its lasting id.
namespace LocalAccountSignIn {

inline constexpr auto ModelName = "Vessa_UserService_AccountService";

/// Becomes the way to sign in with a social account. Only where there is a server to ask.
void Install();

}
