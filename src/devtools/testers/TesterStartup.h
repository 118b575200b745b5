#pragma once

#include "engine/scene/Component.h"
#include "runtime/Ptr.h"

class VessaApplicationDetails;

/// What the harnesses of the developer scenes set up before they load anything on their own: the main thread, the
/// application's details and the storage layout with its file request manager, unless a manager exists already.
struct TesterStartup {
    /// Which details go into the record, as each harness asks.
    enum class Details { WithVersions, PackageOnly, WithBuild };

    /// The package id, which also names the game's folders, so that the harnesses read what the game wrote.
    static constexpr auto PackageId = "Qoxa";
    static constexpr auto TesterVersion = "0.0.0-tester";
    static constexpr int TesterBundleVersionCode = 137;

    static Ptr<VessaApplicationDetails> Run(Details details);
};

/// Runs the tester start-up when it is created, for a scene whose testers need the storage layout but make none.
class TesterFoundation : public Component {
protected:
    void OnCreate() override { TesterStartup::Run(TesterStartup::Details::PackageOnly); }
};
