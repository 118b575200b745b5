/*
 * Refills an atlas in two independent halves: the textures and shader of its material, and its
 * sprite entries read from a JSON sheet. Both sheet loaders pass their text through SheetIn, and
 * only a sheet with a usable "frames" table reaches LoadFrom, which reads each frame against the
 * atlas's present entries and then replaces the whole list. A sheet that fails this check leaves
 * the entries as they were and logs a warning.
 */
#include "ui/framework/widgets/GlintAtlasHelper.h"

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "kits/widgets/Atlas.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/formats/Json.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <ranges>

namespace GlintAtlasHelper {

namespace {

int NumberIn(const Json& table, std::string_view key)
{
    return ParseInt(table.At(key).ToString());
}

Ui::SpriteEntry ReadEntry(const std::string& fileName, const Json& frame, const std::vector<Ui::SpriteEntry>& old)
{
    // The last of the old entries of a name gives its borders.
    const auto findOld = [&](const std::string& name) {
        const auto found = std::ranges::find_if(
            old | std::views::reverse, [&](const auto& entry) { return Strings::EqualsIgnoreCase(entry.Name, name); });
        return found == old.rend() ? nullptr : &*found;
    };
    // A file name that is already an entry's name, in any letter case, is kept whole. Otherwise
    // "coin.png" becomes "coin", and the borders are then looked up under that shorter name.
    const std::string name =
        findOld(fileName) ? fileName : Strings::Replace(Strings::Replace(fileName, ".png", ""), ".tga", "");
    const Json& area = frame.At("frame");
    Ui::SpriteEntry entry{name, NumberIn(area, "x"), NumberIn(area, "y"), NumberIn(area, "w"), NumberIn(area, "h")};

    const Json* trimmed = frame.Find("spriteSourceSize");
    const Json* whole = frame.Find("sourceSize");
    // Padding is what trimming took off each side. With a whole width of 100, a trimmed x of 10
    // and a trimmed width of 70, the left is 10 and the right is 100 - 10 - 70 = 20.
    if (trimmed && whole && entry.Width > 0) {
        entry.PaddingLeft = NumberIn(*trimmed, "x");
        entry.PaddingRight = NumberIn(*whole, "w") - entry.PaddingLeft - NumberIn(*trimmed, "w");
    }
    if (trimmed && whole && entry.Height > 0) {
        entry.PaddingTop = NumberIn(*trimmed, "y");
        entry.PaddingBottom = NumberIn(*whole, "h") - entry.PaddingTop - NumberIn(*trimmed, "h");
    }
    // Borders are not read from the sheet, so without this copy a refill would lose them.
    if (const Ui::SpriteEntry* before = findOld(name)) {
        entry.BorderLeft = before->BorderLeft;
        entry.BorderRight = before->BorderRight;
        entry.BorderBottom = before->BorderBottom;
        entry.BorderTop = before->BorderTop;
    }
    return entry;
}

}

void LoadAtlasTextures(const Handle<Ui::Atlas>& atlas, const std::vector<Handle<Texture2D>>& textures)
{
    if (!atlas || textures.empty())
        return;
    const auto material = atlas->SpriteMaterial();
    const bool isMasked = textures.size() > 1;
    // `from` is the family that does not fit the number of textures. With a mask,
    // "Unlit/Transparent Colored 2" becomes "Unlit/Transparent Masked 2", while a material already
    // in the wanted family does not match and stays.
    const std::string from = isMasked ? "Unlit/Transparent Colored" : "Unlit/Transparent Masked";
    const std::string to = isMasked ? "Unlit/Transparent Masked" : "Unlit/Transparent Colored";
    // Only the four variants of each have a counterpart; any other shader stays.
    if (const Shader* shader = material->GetShader(); shader && shader->Name.starts_with(from)) {
        const std::string variant = shader->Name.substr(from.size());
        if (variant.empty() || variant == " 1" || variant == " 2" || variant == " 3")
            material->SetShader(Shader::Find(to + variant));
    }
    material->SetMainTexture(textures[0]);
    if (isMasked)
        material->SetTexture("_Mask", textures[1]);
    atlas->MarkChanged();
}

namespace {

/// A sheet whose "frames" is no table counts as none.
std::optional<Json> SheetIn(const std::string& text)
{
    auto sheet = Json::TryParse(text);
    if (!sheet || !(*sheet)["frames"].IsTable())
        return std::nullopt;
    return sheet;
}

void LoadFrom(const Handle<Ui::Atlas>& atlas, const Json& sheet)
{
    // The new list is built apart, because ReadEntry still needs the old entries for names and
    // borders.
    std::vector<Ui::SpriteEntry> entries;
    for (const auto& [fileName, frame] : sheet.At("frames").Members())
        entries.push_back(ReadEntry(fileName, frame, atlas->Entries()));
    SortBy(entries, [](const Ui::SpriteEntry& entry) { return Strings::CultureKey(entry.Name); });
    Log::Info("Imported {} sprites", entries.size());
    atlas->SetEntries(std::move(entries));
}

}

void LoadSpriteData(const Handle<Ui::Atlas>& atlas, const std::string& jsonData)
{
    if (!atlas || jsonData.empty())
        return;
    if (const auto sheet = SheetIn(jsonData))
        LoadFrom(atlas, *sheet);
    else
        Log::Warning("Unable to parse the provided Json string");
}

void LoadSpriteDataFromFile(const Handle<Ui::Atlas>& atlas, std::string_view fileName)
{
    // Without an atlas the file is not even read, and the call ends as quietly as it does for an
    // absent file.
    const std::optional<std::string> text = atlas ? Resources::LoadText(fileName) : std::nullopt;
    if (!text)
        return;
    if (const auto sheet = SheetIn(*text))
        LoadFrom(atlas, *sheet);
    else
        Log::Warning("Unable to parse Json file: {}", fileName);
}

}
