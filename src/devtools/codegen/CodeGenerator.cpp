#include "devtools/codegen/CodeGenerator.h"

#include "device/Device.h"
#include "engine/resources/Resources.h"
#include "foundation/common/StringExtension.h"
#include "foundation/io/ProjectPath.h"
#include "runtime/Error.h"
#include "runtime/Log.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"

#include <mutex>

namespace Taliko::CodeGenerator {

namespace {

std::mutex dataPathLock;
std::string dataPath;

/// Every occurrence, left to right; text put in is not searched again.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    return from.empty() ? text : Strings::Replace(text, from, to);
}

/// The block from the first `start` to the last `end`, copied once per map of replacements just before the first
/// `start`, and then taken out with its markers. An empty block changes nothing.
std::string ExpandBlock(std::string text, const std::string& start, const std::string& end,
                        const std::vector<OrderedMap<std::string, std::string>>& copies)
{
    const std::string block = StringExtension::Between(text, start, end);
    if (block.empty())
        return text;
    std::string written;
    for (const auto& replacements : copies) {
        std::string copy = block;
        for (const auto& [key, value] : replacements)
            copy = ReplaceAll(copy, key, value);
        written += copy;
    }
    const std::string whole = StringExtension::Between(text, start, end, true);
    const auto at = text.find(whole);
    text.replace(at, whole.size(), written);
    return text;
}

/// The text as a C++ string literal's contents.
std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (const char letter : text) {
        if (letter == '"' || letter == '\\')
            escaped += '\\';
        escaped += letter;
    }
    return escaped;
}

/// A name that the written code can use as it stands: nothing else can slip into the class through it.
const std::string& Identifier(const std::string& name, std::string_view what)
{
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.empty() || !isLetter(name.front()) ||
        !std::ranges::all_of(name, [&](char c) { return isLetter(c) || isDigit(c); }))
        throw ArgumentError("The {} \"{}\" is no name that code can use", what, name);
    return name;
}

void WriteAnew(const std::string& path, const std::string& text)
{
    if (File::Exists(path))
        File::Delete(path);
    File::WriteAllText(path, text);
}

}

std::string CodeGenerator::DataPath()
{
    std::lock_guard lock(dataPathLock);
    if (!dataPath.empty())
        return dataPath;
    // The shipped folder that holds the templates: the content sources, beside the built content.
    for (const std::string& folder : Resources::Folders())
        if (Directory::Exists(folder + _TempFolderPath))
            return folder;
    return Device::ShippedDataFolder();
}

void CodeGenerator::SetDataPath(std::string path)
{
    std::lock_guard lock(dataPathLock);
    dataPath = std::move(path);
}

std::string CodeGenerator::Fill(std::string text, const ClassInfo& info)
{
    text = ReplaceAll(std::move(text), ClassName, info.ClassName);
    for (const auto& [key, value] : info.CustomDefines)
        text = ReplaceAll(std::move(text), key, value);
    std::vector<OrderedMap<std::string, std::string>> elements;
    for (const auto& [name, value] : info.ElementTemplate)
        elements.push_back(OrderedMap<std::string, std::string>{{ElementName, name}, {ElementValue, value}});
    text = ExpandBlock(std::move(text), ElementTemplate, ElementTemplateEnd, elements);
    return WriteCustomElements(std::move(text), info.CustomElementDefines);
}

std::string CodeGenerator::WriteCustomElements(std::string allText,
                                               const std::vector<struct CustomElementDefines>& customElements)
{
    for (const auto& defines : customElements)
        allText = ExpandBlock(std::move(allText), defines.Start, defines.End, defines.CustomElementTemplate);
    return allText;
}

void CodeGenerator::GenerateCode(const std::string& templateName, const std::string& saveTo, const ClassInfo& info)
{
    // A template is a file of the template folder itself.
    if (templateName.empty() || templateName.find_first_of("/\\") != std::string::npos || templateName == "..")
        throw ArgumentError("The template {} is no file of the template folder", templateName);
    const std::string path = DataPath() + _TempFolderPath + templateName;
    if (!File::Exists(path)) {
        Log::Error("File not exist: {}", path);
        throw FileError("There is no template {}", path);
    }
    const std::string header = Strings::Replace(path, ".cpp.txt", ".h.txt");
    const bool hasHeader = header != path && File::Exists(header);
    // Both are filled before either is written, so that a failure leaves no half.
    const std::string source = Fill(File::ReadAllText(path), info);
    const std::string declarations = hasHeader ? Fill(File::ReadAllText(header), info) : std::string();
    WriteAnew(saveTo, source);
    if (hasHeader)
        WriteAnew(Path::ChangeExtension(saveTo, ".h"), declarations);
}

std::string CodeGenerator::TaggingClass(const std::string& className, const std::vector<std::string>& nameList)
{
    std::string declarations;
    for (const std::string& name : nameList)
        declarations += fmt::format("\n    static constexpr std::string_view {} = \"{}\";",
                                    Identifier(StringExtension::ToCamelCase(name), "tag"), Escaped(name));
    return fmt::format("// This file is generated automatically: edit the tags, not the file.\n"
                       "// Written by CodeGenerator::GenerateTaggingClass.\n"
                       "#pragma once\n\n"
                       "#include <string_view>\n\n"
                       "struct {} {{{}\n}};\n",
                       Identifier(className, "class"), declarations);
}

void CodeGenerator::GenerateTaggingClass(const std::string& relativePath, const std::string& className,
                                         const std::vector<std::string>& nameList)
{
    // The folder stays under the data path, and the class is checked before anything is made.
    if (const auto parts = Strings::SplitAny(relativePath, "/\\"); std::ranges::find(parts, "..") != parts.end())
        throw ArgumentError("The folder {} leaves the data path", relativePath);
    const std::string text = TaggingClass(className, nameList);
    const std::string folder = DataPath() + relativePath;
    ProjectPath::CreateFolders({folder});
    WriteAnew(folder + className + ".h", text);
}

}
