#pragma once

#include "runtime/Bytes.h"

#include <map>

/// Makes an Archive. The same files always give the same bytes.
class ArchiveWriter {
public:
    explicit ArchiveWriter(std::string name) : _name(std::move(name)) {}

    /// The extension tells the kind (".xml" is a template). Adding a path again replaces the file.
    void Add(std::string path, Bytes data) { _files[std::move(path)] = std::move(data); }
    void AddText(std::string path, std::string_view text) { Add(std::move(path), ToBytes(text)); }

    Bytes Finish() const;
    void Save(const std::string& path) const;

private:
    std::string _name;
    std::map<std::string, Bytes> _files;
};
