#pragma once

#include <string>

/// "Loading.dbg", where each boot notes the states that it passes. No failure of it stops the boot. It is opened once
/// a run: once closed, at the hand-over to the game, it stays closed.
class LoadingLog {
public:
    void InitFileLogger();
    void Write(const std::string& message);
    void CloseLogger() { _path.clear(); }

private:
    std::string _path;
    bool _isOpened = false;
};
