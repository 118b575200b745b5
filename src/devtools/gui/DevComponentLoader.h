#pragma once

#include "devtools/gui/DevScriptlet.h"

/// The spawner: for templates set on it, buttons that make numbered copies at a spawn point and delete them again.
class DevComponentLoader : public DevScriptlet {
public:
    struct ScriptSetting {
        /// The template's path.
        std::string prefab;
        Handle<Transform> parent;
        Handle<Transform> spawnPoint;
        /// The most copies alive at once; 0 is no limit.
        int AllowCloned = 1;
        std::vector<Handle<SceneObject>> createdObject;
    };

    float rowHeightFix = 20;
    std::vector<ScriptSetting> prefabLoader;

    void HandleDebugGUI() override;
    /// What "Create" does: a copy, unless the entry lists its most; numbered by the copies listed.
    Handle<SceneObject> Create(ScriptSetting& entry);
    static void DeleteAll(ScriptSetting& entry);
    /// Takes copies destroyed elsewhere off the list.
    static void Forget(ScriptSetting& entry);
    /// The height of the list of copies.
    float ListHeight(const ScriptSetting& entry) const;
    /// The name of the entry's template, shown in its row; its path when it does not load.
    static std::string TemplateName(const ScriptSetting& entry);

protected:
    void OnDisable() override;

private:
    void DrawEntry(ScriptSetting& entry);
};
