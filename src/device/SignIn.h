#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

/// Accounts with outside services. A desktop has none of them of its own: an attempt fails, in a later frame on the
/// main thread, unless the game has given a provider for that service.
namespace SignIn {

enum class Service { GameService, Google, Apple, Facebook };

/// The message of a sign-in that the player called off, which needs no word to them.
inline constexpr std::string_view CancelledMessage = "Signing in was cancelled";
/// The message of a sign-in whose server could not be reached, or did not answer: the player is told of the network,
/// as every screen that needs the servers tells it, rather than of the exchange.
inline constexpr std::string_view UnreachableMessage = "The server could not be reached";

struct Result {
    bool Succeeded = false;
    std::string UserId;
    /// Why it failed.
    std::string Message;
    /// The name the account goes by, where the service tells it.
    std::string DisplayName{};
};

/// Signs in, and answers once on the main thread.
using Provider = std::function<void(std::function<void(const Result&)> answer)>;

void SetProvider(Service service, Provider provider);
void Request(Service service, std::function<void(const Result&)> answer);
bool IsSignedIn(Service service);
void SignOut(Service service);

}

/// The platform's achievements and leaderboards. Reports go nowhere.
namespace GameService {

void UnlockAchievement(const std::string& id);
void SubmitScore(const std::string& leaderboardId, int64_t score, const std::string& tag = {});
/// A platform screen covers the game, so these pause it and resume it, in a later frame.
void ShowAchievements();
void ShowLeaderboards();

}
