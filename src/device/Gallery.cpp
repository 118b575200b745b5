/*
 * Writes a picture into an album's folder and reports the resulting path. Save calls Write, which
 * picks the extension, cleans the name, finds a free one and writes the file; its errors end in
 * Save as a warning and an empty path. The callback is posted to the main thread in either case.
 */
#include "device/Gallery.h"

#include "device/Device.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Regex.h"

namespace {

/// One part of a path, whatever the text was.
std::string PlainName(const std::string& text)
{
    // Replaces a leading dot, slashes, backslashes and control characters, so the text cannot
    // climb out of its folder: "../a" becomes "_._a".
    static const Regex unsafe(R"(^\.|[/\\\x00-\x1f])");
    return unsafe.Replace(text, "_");
}

// Decides by the first bytes, not by the file's name; other formats throw before a folder is made.
const char* ExtensionFor(ByteSpan image)
{
    if (AsText(image).starts_with("\x89PNG"))
        return ".png";
    if (AsText(image).starts_with("\xff\xd8"))
        return ".jpg";
    throw FormatError("The picture is neither PNG nor JPEG");
}

std::string Write(ByteSpan image, const std::string& folder, const std::string& fileName)
{
    static const Regex pictureExtension(R"(\.(png|jpe?g)$)", Regex::Case::Ignore);
    const char* extension = ExtensionFor(image);
    // The given extension is dropped first, so "cat.jpeg" holding a PNG is saved as "cat.png" and
    // not as "cat.jpeg.png".
    const std::string name = PlainName(pictureExtension.Replace(fileName, ""));
    const std::string stem = Path::Join(folder, name.empty() ? "Picture" : name);

    std::string path = stem + extension;
    // Numbers start at 2: with "cat.png" taken, the next is "cat (2).png".
    for (int number = 2; File::Exists(path); ++number)
        path = fmt::format("{} ({}){}", stem, number, extension);
    Directory::Create(folder);
    File::WriteAllBytes(path, image);
    return path;
}

}

std::string Gallery::AlbumFolder(const std::string& album)
{
    return Path::Join(Device::PersistentDataFolder(), "Gallery", PlainName(album));
}

void Gallery::Save(ByteSpan image, const std::string& album, const std::string& fileName,
                   std::function<void(const std::string&)> done)
{
    // Stays empty when Write throws, which is how the callback learns of the failure.
    std::string path;
    try {
        path = Write(image, AlbumFolder(album), fileName);
    } catch (const Error& error) {
        Log::Warning("The picture {} is not saved: {}", fileName, error.what());
    }
    if (done)
        MainThread::Post([done = std::move(done), path] { done(path); });
}
