#pragma once

#include "runtime/Ptr.h"

namespace Vessa {

class ApplicationDetails;

/// Leaving the game.
namespace ApplicationUtils {

/// Asks the program to end after this frame.
void Quit();
/// Asks for the package's "package:<id>" address to be opened, which a desktop refuses with a warning, and then
/// quits. Without a record, the current skin's.
void Uninstall(Ptr<ApplicationDetails> details = nullptr);

}

}
