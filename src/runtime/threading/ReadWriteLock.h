#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

/// Many readers or one writer. One thread at a time may hold the upgradeable read mode beside the readers, and
/// enter the write mode without letting go. Every mode is re-entrant, and a writer may enter the others; a plain
/// reader that asks for more throws, because two of them would wait for each other.
class ReadWriteLock {
public:
    enum class Mode { Read, UpgradeableRead, Write };

    /// Holds one mode to the end of the scope.
    class Scope {
    public:
        Scope(ReadWriteLock& lock, Mode mode) : _lock(lock), _mode(mode) { _lock.Enter(_mode); }
        ~Scope() { _lock.Exit(_mode); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadWriteLock& _lock;
        Mode _mode;
    };

    void Enter(Mode mode);
    void Exit(Mode mode);

private:
    std::mutex _mutex;
    std::condition_variable _released;
    std::map<std::thread::id, int> _readers;
    std::thread::id _owner; // holds the upgradeable or the write mode
    int _ownerDepth = 0;
    int _writeDepth = 0;
};
