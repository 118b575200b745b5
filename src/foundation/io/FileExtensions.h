#pragma once

#include "runtime/Bytes.h"

#include <optional>

/// Whole files, forgiving: saving nothing, or to no path, does nothing, and a missing file loads as none.
namespace VantorExtensions::FileExtensions {

/// Creates the folder that holds the path.
void CreateDirectoryIfNotExists(const std::string& path);

void SaveTo(ByteSpan data, const std::string& path);
void SaveToPersistentDataPath(ByteSpan data, const std::string& folderName, const std::string& filename);

std::optional<std::string> LoadFrom_AsString(const std::string& path);
std::optional<Bytes> LoadFrom_AsBytes(const std::string& path);
std::optional<std::string> LoadFromPeristantDataPath_AsString(const std::string& filename,
                                                              const std::string& folderName);
std::optional<Bytes> LoadFromPeristantDataPath_AsBytes(const std::string& filename, const std::string& folderName);
std::optional<std::string> LoadFromDataPath_AsString(const std::string& filename, const std::string& folderName);
std::optional<Bytes> LoadFromDataPath_AsBytes(const std::string& filename, const std::string& folderName);

}
