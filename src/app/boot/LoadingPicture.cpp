/*
 * Loads loading-screen pictures from disk as textures, turning failures into an empty handle.
 */
#include "app/boot/LoadingPicture.h"

#include "assets/imaging/TextureDecoder.h"
#include "device/StoredSettings.h"
#include "engine/render/Texture2D.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"

Handle<Texture2D> LoadingPicture::FromFile(const std::string& path)
{
    // A missing file is passed over silently, while one that cannot be read or decoded leaves a
    // warning.
    if (!File::Exists(path))
        return {};
    try {
        return Vessa::Imaging::TextureDecoder::FromBytes(File::ReadAllBytes(path))->CreateTexture(false, true);
    } catch (const std::exception& error) {
        Log::Warning("Cannot show {}: {}", path, error.what());
        return {};
    }
}

Handle<Texture2D> LoadingPicture::Downloaded()
{
    return FromFile(StoredSettings::GetString(SettingKey));
}
