#pragma once

#include "ui/framework/setup/BaseSetup.h"

enum class LoadingStatus;
namespace Corvane::Bindwell::Vantor::Views::Presenters {
class IBnxApplicationDelegate;
}

/// The game's set-up of the view framework, which also registers the services that live as long as the process.
class Setup : public Vessa::Bindwell::Vantor::Platform::BaseSetup {
public:
    using ApplicationDelegateType = Corvane::Bindwell::Vantor::Views::Presenters::IBnxApplicationDelegate;

    /// The application's object, which the presenter keeps.
    explicit Setup(Handle<const ApplicationDelegateType> applicationDelegate = {})
        : _applicationDelegate(std::move(applicationDelegate))
    {
    }

    /// Takes over the preferences of older versions, once unless forced. A failure is logged and changes nothing.
    static void TransferPlayerPreferences(bool force);
    /// Connects the chat and fetches the player's profile. The callback, which may be empty, hears how the fetch
    /// ended; while the social features are off nothing is asked and it hears FAIL at once.
    static void RegisterSocialMediaService(std::function<void(LoadingStatus)> callBack);

protected:
    Ptr<IBindingTrace> CreateDebugTrace() override;
    Ptr<ViewApplication> CreateApp() override;
    PresenterPtr CreatePresenter() override;
    void InitializeFirstChance() override;
    void InitializeLastChance() override;
    /// Pictures are bound by file name; the game binds no atlas.
    void FillTargetFactories(TargetBindingRegistry& registry) override;
    void FillBindingNames(TargetBindingRegistry& registry) override;

private:
    Handle<const ApplicationDelegateType> _applicationDelegate;
};
