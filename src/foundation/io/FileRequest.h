#pragma once

#include "runtime/io/Stream.h"

#include <memory>

namespace Vessa::IO {

/// Loads one file, by an absolute path or by one that FileRequestManager resolves. For one caller at a time.
class FileRequest {
public:
    Bytes Data;
    bool Loaded = false;
    float Progress = 0;

    /// A missing file is logged as an exception and leaves Loaded false.
    void Load(const std::string& relativePath);
    void LoadAbsolute(const std::string& absolutePath);

    /// Null when the file is missing.
    std::unique_ptr<Stream> LoadAsStream(const std::string& relativePath);
    std::unique_ptr<Stream> LoadAbsoluteAsStream(const std::string& absolutePath);
};

}
