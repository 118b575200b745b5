#pragma once

#include "runtime/Routine.h"

#include <typeindex>

namespace Vessa::Loader {

/// Loads one asset for any number of users, and unloads it when the last has let go. Main thread only.
///
///     const auto loader = PrefabLoader::GetOrCreate("Sofa", "Sofa");
///     loader->Load().RunToEnd();              // or yield it on a component
///     if (loader->Prefab()) ...               // else Error() tells why
///     loader->Unload();                       // once for each Load, even a failed one
class AbstractLoader : public Object {
public:
    /// The one loader of that class and key. Getting it does not count as a use.
    template <class T> static Ptr<T> GetOrCreate(const std::string& identifier)
    {
        Ptr<AbstractLoader>& loader = Slot(typeid(T), identifier);
        if (!loader)
            loader = New<T>(identifier);
        return loader.Cast<T>();
    }
    /// Unloads every loader of the class.
    template <class T> static void Reset() { Reset(typeid(T)); }
    template <class T> static void Unload(const std::string& identifier) { Unload(typeid(T), identifier); }

    const std::string& Identifier() const { return _identifier; }
    bool Started() const { return _isStarted; }
    /// 1 once the load has ended, also by an error.
    float Progress() const { return _progress; }
    const std::exception_ptr& Error() const { return _error; }
    /// An unloaded loader is never handed out again.
    bool Unloaded() const { return _isUnloaded; }

    /// Its first step counts one use. Every user's routine drives the one load, so any of them may be stopped, or run
    /// to its end at once. It never throws.
    Routine Load();
    void Unload();
    void UnloadAll();

protected:
    static constexpr ContinueAfterSeconds Wait{0.1f};

    explicit AbstractLoader(std::string identifier) : _identifier(std::move(identifier)) {}

    virtual Routine LoadAsset() = 0;
    virtual bool HasAsset() const = 0;
    virtual void UnloadAsset() = 0;
    void SetProgress(float progress) { _progress = progress; }

private:
    static Ptr<AbstractLoader>& Slot(std::type_index type, const std::string& identifier);
    static void Reset(std::type_index type);
    static void Unload(std::type_index type, const std::string& identifier);

    /// Moves the one load on by a step; false once it has ended.
    bool Advance();
    Yield Passed() const;
    void OnAllReleased();
    /// The failure kept in `Error`, to the error log.
    void ReportError() const;

    const std::string _identifier;
    int _uses = 0;
    /// The load, and the routines that it waits for, innermost last.
    std::vector<Routine> _loading;
    std::exception_ptr _error;
    float _progress = 0;
    bool _isStarted = false;
    bool _isUnloaded = false;
};

}
