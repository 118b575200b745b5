/*
 * Turns an equipment controller's state into lines of text and shows them as collapsible groups in
 * a developer window. Refresh converts the controller's lists through ToStringArray and its layers
 * through LayerToStringArray, and both format an asset with AssetToString. HandleDebugGUI draws
 * the stored lines alone, so the window shows the state as of the last Refresh.
 */
#include "devtools/inspectors/AbstractEquipableAssetControllerDebugger.h"

#include "runtime/reflection/Describe.h"

#include <imgui.h>

namespace Vessa::CharacterSystem::Debug {

namespace {
// Gives "3,7" for the ids 3 and 7. No ids give an empty text, so an asset without conflicts ends
// in "[ -> ]".
std::string Joined(const std::vector<int>& ids)
{
    std::string text;
    for (const int id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

// A layer is a variant; the visitor formats whichever alternative it holds, so each alternative
// type must be one that fmt can format.
std::string LayerText(const Controller::Layer& layer)
{
    return std::visit([](const auto& value) { return fmt::format("{}", value); }, layer);
}
}

std::string AbstractEquipableAssetControllerDebugger::AssetToString(const IEquipableAsset& asset) const
{
    // With a 3D id of 0, a JSON id of 42, conflict layers 1 and 2 and conflicted layer 5, the text
    // starts with "3DAsset#42" and ends in "[1,2 -> 5]".
    const int id =
        asset.GetAppLibrary3DAssetId() != 0 ? asset.GetAppLibrary3DAssetId() : asset.GetAppLibraryJsonAssetId();
    return fmt::format("3DAsset#{0} ({1}) [{2} -> {3}]", id, asset.GetAssetType(), Joined(asset.GetConflictLayerIds()),
                       Joined(asset.GetConflictedLayerIds()));
}

AbstractEquipableAssetControllerDebugger::Lines
AbstractEquipableAssetControllerDebugger::ToStringArray(const Assets* assets) const
{
    Lines lines;
    // A null list gives no lines, while a null asset in a list gives an empty line, so the line
    // count still equals the list's size.
    if (assets)
        for (const auto& asset : *assets)
            lines.push_back(asset ? AssetToString(*asset) : std::string());
    return lines;
}

AbstractEquipableAssetControllerDebugger::Lines AbstractEquipableAssetControllerDebugger::LayerToStringArray(
    const OrderedMap<Controller::Layer, Controller::Asset>* layers) const
{
    Lines lines;
    if (layers)
        for (const auto& [layer, asset] : *layers)
            lines.push_back(fmt::format("{} -> {}", LayerText(layer), asset ? AssetToString(*asset) : std::string()));
    return lines;
}

void AbstractEquipableAssetControllerDebugger::Refresh()
{
    if (!EquipableAssetController)
        return;
    const Controller& controller = *EquipableAssetController;
    DefaultAssets = ToStringArray(&controller.PrimaryDefaultAssets);
    SecondaryDefaultAssets = ToStringArray(&controller.SecondaryDefaultAssets);
    EquippedAssets = ToStringArray(&controller.EquippedAssets);
    const Controller::AssetChanges& changes = controller.Changes;
    AssetsToEquip = ToStringArray(&changes.AssetsToEquip);
    AssetsToRemove = ToStringArray(&changes.AssetsToRemove);
    AssetsNoChange = ToStringArray(&changes.AssetsNoChange);
    // An optional list picks the overload that turns an unset one into null, so an unset list and
    // an empty one both give no lines.
    LastAddAssets = ToStringArray(controller.LastAddAssets);
    LastRemoveAssets = ToStringArray(controller.LastRemoveAssets);
    LastSetAssets = ToStringArray(controller.LastSetAssets);
    LayersAndAssets = LayerToStringArray(&controller.LayerAssets);
}

std::vector<DevGuiMethod> AbstractEquipableAssetControllerDebugger::DevGuiMethods()
{
    return {{"HandleDebugGUI", {.width = 480, .height = 360, .visible = true}, [this] { HandleDebugGUI(); }}};
}

void AbstractEquipableAssetControllerDebugger::HandleDebugGUI()
{
    // Refresh leaves the old lines in place when the controller is gone, so the window tests the
    // controller itself rather than show outdated text.
    if (!EquipableAssetController)
        return ImGui::TextUnformatted("No equipment controller");
    const std::pair<const char*, const Lines*> groups[] = {
        {"DefaultAssets", &DefaultAssets},   {"SecondaryDefaultAssets", &SecondaryDefaultAssets},
        {"EquippedAssets", &EquippedAssets}, {"AssetsToEquip", &AssetsToEquip},
        {"AssetsToRemove", &AssetsToRemove}, {"AssetsNoChange", &AssetsNoChange},
        {"LastAddAssets", &LastAddAssets},   {"LastRemoveAssets", &LastRemoveAssets},
        {"LastSetAssets", &LastSetAssets},   {"LayersAndAssets", &LayersAndAssets}};
    for (const auto& [label, lines] : groups)
        if (ImGui::CollapsingHeader(fmt::format("{} ({})", label, lines->size()).c_str()))
            for (const std::string& line : *lines)
                ImGui::TextUnformatted(line.c_str());
}

}

// A new group of lines touches three places besides its field: this list, Refresh and the groups
// in HandleDebugGUI.
DESCRIBE(Vessa::CharacterSystem::Debug::AbstractEquipableAssetControllerDebugger)
{
    Base<DevScriptlet>();
    FIELDS(DefaultAssets, SecondaryDefaultAssets, LastSetAssets, LastAddAssets, LastRemoveAssets, EquippedAssets,
           AssetsToRemove, AssetsToEquip, AssetsNoChange, LayersAndAssets);
}
