#pragma once

#include <string>

/// "Loading.dbg", where each boot notes the states that it passes. No failure of it stops the boot.
class LoadingLog {
public:
    void InitFileLogger();
    void Write(const std::string& message);
    void CloseLogger() { _path.clear(); }

private:
    std::string _path;
};
