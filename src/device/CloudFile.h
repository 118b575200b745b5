#pragma once

#include <cstdint>
#include <functional>
#include <string>

/// A reference to a file in the back end's cloud store, such as "SeasonPass/3/Levels.json". Main thread only.
class CloudFile {
public:
    using Progress = std::function<void(int64_t received, int64_t expected)>;
    /// The text is empty on success.
    using Completion = std::function<void(const std::string& failure)>;

    explicit CloudFile(std::string path) : _path(std::move(path)) {}

    const std::string& Path() const { return _path; }

    /// Makes the target's folder. The file appears whole or not at all, and the completion runs once, in a later
    /// frame, on failure too. Either callback may be empty.
    void Download(std::string savePath, Progress progress, Completion completion) const;

private:
    std::string _path;
};
