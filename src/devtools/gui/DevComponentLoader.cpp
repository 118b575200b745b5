#include "devtools/gui/DevComponentLoader.h"

#include "devtools/gui/DevGui.h"
#include "engine/resources/Resources.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>
#include <imgui.h>

Handle<SceneObject> DevComponentLoader::Create(ScriptSetting& entry)
{
    // The copies listed count, a copy destroyed elsewhere too until the list drops it as it is drawn.
    if (entry.AllowCloned != 0 && std::ssize(entry.createdObject) >= entry.AllowCloned)
        return {};
    const Handle<SceneObject> original = Resources::Require<SceneObject>(entry.prefab);
    const Vector3 position = entry.spawnPoint ? entry.spawnPoint->Position() : Vector3{};
    const Quaternion rotation = entry.spawnPoint ? entry.spawnPoint->Rotation() : Quaternion::Identity;
    const Handle<SceneObject> copy = Instantiate(original, position, rotation, entry.parent);
    // Numbered by the length of the list, as the developer reads it, not uniquely.
    copy->SetName(fmt::format("{}(Clone {:03})", original->Name(), entry.createdObject.size() + 1));
    entry.createdObject.push_back(copy);
    return copy;
}

void DevComponentLoader::DeleteAll(ScriptSetting& entry)
{
    for (const Handle<SceneObject>& copy : entry.createdObject)
        if (copy)
            DestroyNow(copy);
    entry.createdObject.clear();
}

void DevComponentLoader::Forget(ScriptSetting& entry)
{
    std::erase_if(entry.createdObject, [](const Handle<SceneObject>& copy) { return !copy; });
}

float DevComponentLoader::ListHeight(const ScriptSetting& entry) const
{
    return std::min(rowHeightFix * static_cast<float>(entry.createdObject.size()), 100.0f);
}

std::string DevComponentLoader::TemplateName(const ScriptSetting& entry)
{
    const Handle<SceneObject> original = Resources::Load<SceneObject>(entry.prefab);
    return original ? original->Name() : entry.prefab;
}

void DevComponentLoader::HandleDebugGUI()
{
    for (size_t index = 0; index < prefabLoader.size(); ++index) {
        if (prefabLoader[index].prefab.empty())
            continue;
        ImGui::PushID(static_cast<int>(index));
        DrawEntry(prefabLoader[index]);
        ImGui::PopID();
    }
}

void DevComponentLoader::DrawEntry(ScriptSetting& entry)
{
    DevGui::Box(TemplateName(entry));
    ImGui::SameLine();
    const bool create = ImGui::Button("Create");
    DevGui::NoteItem("Create");
    if (create)
        Create(entry);
    ImGui::SameLine();
    const bool deleteAll = ImGui::Button("Delete All");
    DevGui::NoteItem("Delete All");
    if (deleteAll)
        DeleteAll(entry);
    Forget(entry);
    if (!entry.createdObject.empty()) {
        // The allowance is of the rows alone: the list's frame adds its padding. More rows than fit scroll.
        ImGui::BeginChild("Copies", {0, ListHeight(entry) + ImGui::GetStyle().WindowPadding.y * 2}, true);
        // Each row takes its allowance, no more, so that the rows that fit show without a scroll bar.
        const float spacing = std::max(rowHeightFix - ImGui::GetFrameHeight(), 0.0f);
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {ImGui::GetStyle().ItemSpacing.x, spacing});
        for (size_t index = entry.createdObject.size(); index-- > 0;) {
            const Handle<SceneObject> copy = entry.createdObject[index];
            ImGui::PushID(static_cast<int>(index));
            // The name stands on the line of the button's caption.
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(copy->Name().c_str());
            ImGui::SameLine();
            const bool deleted = ImGui::Button("Delete");
            DevGui::NoteItem("Delete");
            ImGui::PopID();
            if (deleted) {
                DestroyNow(copy);
                entry.createdObject.erase(entry.createdObject.begin() + static_cast<std::ptrdiff_t>(index));
                break;
            }
        }
        ImGui::PopStyleVar();
        ImGui::EndChild();
    }
    ImGui::Dummy({0, 1});
}

void DevComponentLoader::OnDisable()
{
    DevScriptlet::OnDisable();
    // A copy that fails to go keeps none of the others from going.
    for (ScriptSetting& entry : prefabLoader) {
        for (const Handle<SceneObject>& copy : entry.createdObject)
            Boundary("deleting a spawned copy", [&] {
                if (copy)
                    DestroyNow(copy);
            });
        entry.createdObject.clear();
    }
}

DESCRIBE(DevComponentLoader::ScriptSetting)
{
    FIELDS(prefab, parent, spawnPoint, AllowCloned);
}

DESCRIBE(DevComponentLoader)
{
    Base<DevScriptlet>();
    FIELDS(rowHeightFix, prefabLoader);
}
