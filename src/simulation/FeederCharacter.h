/*
 * A character of the feeder type that hands out a list of tasks one at a time, each once, in the
 * order given.
 */
#pragma once

#include "simulation/QoxaCharacter.h"

class FeederTask;

namespace Korrin::Services {

/// Who looks after the boutique's pet.
class FeederCharacter : public QoxaCharacter {
public:
    FeederCharacter(const Spawner& spawner, Ptr<DB::Character> definition, Handle<AssetVornService> packages,
                    Quality quality, const std::string& name, bool compressBodyTexture = false)
        : QoxaCharacter(CharacterType::Feeder, spawner, std::move(definition), packages, quality, name,
                        compressBodyTexture)
    {
    }

    void SetFeederTasks(std::vector<Ptr<FeederTask>> tasks)
    {
        _tasks = std::move(tasks);
        _nextTask = 0;
    }
    // Null once every task has been handed out, and it stays so until SetFeederTasks starts a new
    // list from index 0.
    Ptr<FeederTask> GetNextFeederTask() { return _nextTask < _tasks.size() ? _tasks[_nextTask++] : nullptr; }

private:
    std::vector<Ptr<FeederTask>> _tasks;
    size_t _nextTask = 0;
};

}
