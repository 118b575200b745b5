/*
 * Counts the live engine objects by their exact type and lists the result in a developer window.
 * Census walks all objects afresh on each draw, so nothing is carried from pass to pass but the
 * sorting switch.
 */
#include "devtools/gui/DevDetectLeak.h"

#include "devtools/gui/DevGui.h"
#include "engine/scene/SceneThing.h"
#include "runtime/reflection/Describe.h"

#include <imgui.h>
#include <typeindex>

namespace {

std::string NameOf(const std::type_info& type)
{
    if (const ClassInfo* info = ClassInfo::Find(type))
        return info->FullName();
    return TypeName(type);
}

}

std::vector<std::pair<std::string, int>> DevDetectLeak::Census(bool sorting)
{
    std::vector<std::pair<std::string, int>> counts;
    std::unordered_map<std::type_index, size_t> places;
    for (const Handle<SceneThing>& thing : SceneThing::All()) {
        const SceneThing* live = thing.Get();
        if (!live)
            continue;
        const std::type_index type(typeid(*live));
        // The map holds each type's index in the list, taken before the entry is appended. Objects
        // of types A, B, A give A index 0 with count 2 and B index 1 with count 1.
        const auto [place, added] = places.try_emplace(type, counts.size());
        if (added)
            counts.emplace_back(NameOf(typeid(*live)), 0);
        ++counts[place->second].second;
    }
    // A stable sort keeps types with equal counts in the order first met, so such rows do not swap
    // among themselves.
    if (sorting)
        std::ranges::stable_sort(counts, std::greater{}, &std::pair<std::string, int>::second);
    return counts;
}

void DevDetectLeak::HandleDebugGUI()
{
    DevGui::Box("Object Watcher :");
    ImGui::SameLine();
    ImGui::Checkbox("Sorting", &sorting);
    DevGui::NoteItem("Sorting");
    ImGui::Separator();
    for (const auto& [name, count] : Census(sorting))
        ImGui::TextUnformatted(fmt::format("{}: {}", name, count).c_str());
}

DESCRIBE(DevDetectLeak)
{
    Base<DevScriptlet>();
}
