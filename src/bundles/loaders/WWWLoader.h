#pragma once

#include "runtime/Routine.h"

class WebRequest;

namespace Vessa::Loader {

/// Reads one local file through the engine's web request, which takes frames, and lets its owner make an asset of it.
struct WWWLoader {
    /// The start of every error text.
    std::string Identifier;
    std::string FilePath;
    std::function<void(WebRequest&)> CreateAssetFromWebRequest;
    /// The reading is the first half.
    std::function<void(float)> SetProgress;

    /// A failure comes out of the routine as a StateError. Dropping the routine ends the load.
    static Routine Load(WWWLoader loader);
};

}
