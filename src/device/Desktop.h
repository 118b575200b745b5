#pragma once

#include "runtime/Signal.h"

#include <string>
#include <vector>

/// Hands things over to the player's own programs, as arguments and never through a shell. Nothing blocks or throws.
/// A headless or scripted run starts no program.
namespace Desktop {

/// A web page or a store page. Only "http", "https" and "mailto" addresses are handed over. When nothing could open
/// it (no opener, no browser or mail program behind it, or a run that starts no program), `NotOpened` tells.
void OpenUrl(const std::string& url);
/// The recipients are joined by commas.
void ComposeEmail(const std::string& recipients, const std::string& subject, const std::string& body);
/// The icon is the name of an installed one; the empty text shows none.
void ShowNotice(const std::string& title, const std::string& body, const std::string& icon = {});

/// Raised with the program and its arguments, whether or not it is started.
Signal<const std::vector<std::string>&>& HandedOver();
/// Raised on the main thread with an address that `OpenUrl` could not open, so that the player can be shown it.
Signal<const std::string&>& NotOpened();

}
