#pragma once

#include <string>
#include <string_view>

/// A fresh folder under the system's temporary one, deleted with all it holds when this object goes.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    ~TemporaryDirectory();

    const std::string& Path() const { return _path; }
    /// The path of something inside the folder.
    std::string operator/(std::string_view name) const;

private:
    std::string _path;
};
