/*
 * Reads one file into memory in chunks, or opens it as a stream. Relative paths are resolved by
 * the FileRequestManager, which must be instantiated first; absolute ones need no manager.
 */
#include "foundation/io/FileRequest.h"

#include "foundation/io/FileRequestManager.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/io/FileStream.h"

#include <algorithm>

namespace Vessa::IO {

void FileRequest::Load(const std::string& relativePath)
{
    LoadAbsolute(FileRequestManager::Instance()->FilePath(relativePath));
}

void FileRequest::LoadAbsolute(const std::string& absolutePath)
{
    constexpr size_t ChunkSize = 32768;
    if (!File::Exists(absolutePath)) {
        Log::Exception(FileError("File not found: " + absolutePath));
        return;
    }

    FileStream file(absolutePath);
    Data.resize(static_cast<size_t>(file.Length()));
    for (size_t read = 0; read < Data.size();) {
        // The last chunk is cut to what is left: 70000 bytes are read as 32768, 32768 and 4464.
        const size_t count = std::min(ChunkSize, Data.size() - read);
        file.ReadExactly(std::span(Data).subspan(read, count));
        read += count;
        Progress = static_cast<float>(read) / static_cast<float>(Data.size());
    }
    // An empty file skips the loop, so it counts as loaded with Progress unchanged.
    Loaded = true;
}

std::unique_ptr<Stream> FileRequest::LoadAsStream(const std::string& relativePath)
{
    return LoadAbsoluteAsStream(FileRequestManager::Instance()->FilePath(relativePath));
}

std::unique_ptr<Stream> FileRequest::LoadAbsoluteAsStream(const std::string& absolutePath)
{
    if (!File::Exists(absolutePath))
        return nullptr;
    auto stream = std::make_unique<FileStream>(absolutePath);
    // Set on opening; Data and Progress stay as they were.
    Loaded = true;
    return stream;
}

}
