#pragma once

#include "engine/scene/Component.h"
#include "runtime/Signal.h"

#include <memory>
#include <set>

class FurnitureViewModel;

/// Plays the boutique by itself through the live screens, as a player's taps would: each cycle cleans up what
/// offers an action, orders a product into an empty slot, stocks what is ready and, each by its own chance, moves a
/// piece, buys one and switches boutiques; a second loop closes the panels and alerts in its way. It adds no rules:
/// every change comes from the commands of the screens it drives.
class AutoPlayer : public Component {
public:
    static constexpr const char* TRACE_TAG = "AutoPlayer";

    static Handle<AutoPlayer> Instance();

    float ActionInterval = 0.5f;
    float CommandInterval = 2;
    float MoveFurnitureProbability = 0;
    float BuyFurnitureProbability = 0;
    float ChangeBoutiqueProbability = 0;

    /// Starts both loops; a second call starts a second pair.
    void Run();
    /// Stops every loop and action, leaving the screens as they are.
    void Stop();

    /// What the cycles did, for whoever watches a run.
    struct Tally {
        int Cycles = 0;
        int Orders = 0;
        int Stocks = 0;
        int Actions = 0;
        int Moves = 0;
        int Purchases = 0;
        int Switches = 0;
        int Closed = 0;
    };
    const AutoPlayer::Tally& Done() const { return _done; }

    /// Reads "ACTION,COMMAND,MOVE,BUY,SWITCH"; throws ArgumentError for anything else.
    void ApplySettings(const std::string& settings);
    /// For a run of the command line: a fault when neither an order nor a sale has come for ten game minutes, or
    /// when the memory has grown at every one of the last ten minutes.
    void Watch(float seconds);
    /// For a run of the command line: once the game has closed its save on the way out, a fault for each row that
    /// the game holds otherwise than the save that the next launch will read.
    void CheckTheSaveOnQuitting();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;
    void OnQuit() override;

private:
    friend struct AutoPlayerSteps;
    void OnFrame() override;

    Tally _done;
    bool _watching = false;
    float _sinceProgress = 0;
    float _sinceSample = 0;
    int _lastProgress = 0;
    int _lastCoins = 0;
    std::vector<float> _memory;
    Subscription _quitting;
};
