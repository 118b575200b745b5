#pragma once

#include "engine/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/script/VirtualFrames.h"
#include "support/Folders.h"

#include <gtest/gtest.h>
#include <sstream>

class ScriptPlayer;

/// Runs the real engine, headless at 1280 x 720, on a virtual clock at 30 frames to the second, with seeded randomness
/// and an empty data folder. The test ends as the program does: the quit step runs, then all is destroyed.
class EngineTest : public testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;
    /// An override must call this, while the members that its components use are still there.
    void TearDown() override;

    void RunFrames(int count = 1);
    void RunSeconds(double seconds);
    /// Runs frames until the condition holds, and tells whether it did in time.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double seconds = 30);
    /// The same, for what other threads do: the limit is in real time, and frames do not outrun it. The default stands
    /// only for a hang: on a busy machine under the sanitizers a worker's reading or a local call can take many
    /// seconds.
    [[nodiscard]] bool AwaitInRealTime(const std::function<bool()>& condition, double seconds = 60);
    /// Pauses, lets the time pass and resumes.
    void StayAway(double seconds);
    /// The real time that the frames have waited so as not to outrun the game's pace (`VirtualFrames::Held`).
    TimeSpan HeldToThePace() const { return _frames.Held(); }

    /// Plays script lines, and gives what they printed. A failure throws ScriptError.
    std::string Play(const std::string& script);
    /// Builds a template's XML and puts it into the scene.
    Handle<SceneObject> Spawn(std::string_view xml, const Handle<Transform>& parent = {});
    /// Adds a file to the built-in resources, in front of the shipped ones.
    void AddResource(const std::string& path, std::string_view contents);

    const std::string& DataFolder() const { return _data.Path(); }
    /// Goes online; empty is offline.
    void SetBackend(std::string url);
    /// Quits and starts afresh on the same data folder. Statics outside the engine keep their state.
    void Restart();

private:
    TemporaryFolder _data;
    TemporaryFolder _resources;
    VirtualFrames _frames;
    std::ostringstream _printed;
    std::unique_ptr<ScriptPlayer> _player;
};
