#pragma once

#include "runtime/Bytes.h"

/// Collects entries and makes a zip archive of them. The same entries give the same bytes on every run.
class ZipWriter {
public:
    enum class Compression { Deflate, Store };

    /// The name keeps its folders ("logs/day.csv"). Of two entries with one name the later is kept.
    void Add(std::string name, Bytes content, Compression compression = Compression::Deflate);
    void AddText(std::string name, std::string_view text) { Add(std::move(name), ::ToBytes(text)); }
    /// Reads the file now.
    void AddFile(std::string name, const std::string& path);

    Bytes ToBytes() const;
    /// Replaces the file in one step.
    void Save(const std::string& path) const;

private:
    struct Entry {
        std::string Name;
        Bytes Content;
        Compression Method;
    };

    std::vector<Entry> _entries;
};
