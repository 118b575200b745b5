#pragma once

#include "runtime/Routine.h"

class WebRequest;

namespace Vessa::Loader {

/// Reads one local file through the engine's web request, which takes frames, and lets its owner make an asset of it.
/// Its owner keeps it while it loads, to read how far it is or to stop it. Main thread.
struct WWWLoader : Object {
    /// The start of every error text.
    std::string Identifier;
    /// A local path, or an address inside the application package ("jar:...").
    std::string FilePath;
    /// Makes and sends the request for the address.
    std::function<Ptr<WebRequest>(const std::string& address)> CreateWebRequest;
    /// A routine that makes the asset of the finished request and yields how far it has come, from 0 to 1; without
    /// it the reading is all.
    std::function<Routine(Ptr<WebRequest>)> CreateAssetFromWebRequest;
    /// Hears every change of `Progress`.
    std::function<void(float)> SetProgress;

    /// The reading is the first half, making the asset up to 0.95, and the end, also by an error, 1.
    float Progress = 0;
    /// Set by the owner: the load ends at its next step without an error, and the request is let go.
    bool Unloaded = false;
    /// The failure, once there is one.
    std::exception_ptr Error;

    /// A failure comes out of the routine as a StateError, after `Error` holds it.
    static Routine Load(Ptr<WWWLoader> loader);

    /// Ends the progress and throws the text as the loader's error.
    [[noreturn]] void ThrowError(const std::string& text);

private:
    void Report(float progress);
};

}
