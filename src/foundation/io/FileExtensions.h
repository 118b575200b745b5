#pragma once

#include "runtime/Bytes.h"

#include <optional>
#include <string>

/// Saving and loading whole files, also under the save's folder or the shipped content's. Nothing is written for empty
/// data or an empty name, and nothing is read for an empty name or a missing file; other failures throw FileError.
namespace VantorExtensions::FileExtensions {

/// Makes the file's folder and replaces the file.
void SaveTo(const std::string& data, const std::string& path);
void SaveTo(ByteSpan data, const std::string& path);

/// Under the save's folder, in `folderName` when it is not empty.
void SaveToPersistentDataPath(const std::string& data, const std::string& folderName, const std::string& filename);
void SaveToPersistentDataPath(ByteSpan data, const std::string& folderName, const std::string& filename);
/// Under the shipped content's folder.
void SaveToDataPath(const std::string& data, const std::string& folderName, const std::string& filename);
void SaveToDataPath(ByteSpan data, const std::string& folderName, const std::string& filename);

std::optional<std::string> LoadFrom_AsString(const std::string& path);
std::optional<Bytes> LoadFrom_AsBytes(const std::string& path);
std::optional<std::string> LoadFromPeristantDataPath_AsString(const std::string& filename,
                                                              const std::string& folderName = "");
std::optional<Bytes> LoadFromPeristantDataPath_AsBytes(const std::string& filename, const std::string& folderName = "");
std::optional<std::string> LoadFromDataPath_AsString(const std::string& filename, const std::string& folderName = "");
std::optional<Bytes> LoadFromDataPath_AsBytes(const std::string& filename, const std::string& folderName = "");

/// Makes the folder that holds the path, when it has one.
void CreateDirectoryIfNotExists(const std::string& path);

}
