/*
 * Checks how the framework is put together: the optional plugins, the presenter and dispatcher a
 * set-up makes, the form factor that screens are chosen by, and the container that makes views.
 * The SetupTest cases look services up in the ServiceContainer, while the plain Setup cases build
 * small set-ups of their own. Two view classes carry marks the container has to turn down, each
 * with a different message.
 */
#include "foundation/sqlite/ISQLiteConnection.h"
#include "kits/binding/BindingTrace.h"
#include "kits/binding/ServiceContainer.h"
#include "runtime/Error.h"
#include "runtime/Log.h"
#include "ui/framework/FrameworkTest.h"
#include "ui/framework/interaction/UserInteractionPlugin.h"
#include "ui/framework/presenters/BnxBaseVantorViewPresenter.h"
#include "ui/framework/presenters/BnxVantorViewsContainer.h"
#include "ui/framework/setup/BnxVantorPlatformProperties.h"
#include "ui/framework/setup/BnxVantorSetup.h"
#include "ui/framework/sqlite/BnxVantorSQLiteConnectionFactory.h"
#include "ui/framework/views/BaseViewController.h"

namespace {

namespace Sqlite = Corvane::Bindwell::Plugins::Sqlite;
namespace UserInteraction = Corvane::Bindwell::Plugins::UserInteraction::Vantor;
using Corvane::Bindwell::Vantor::Platform::BnxVantorSetup;

using SetupTest = FrameworkTest;

// The base constructors are inherited, so it can be built with a presenter or without one.
// CreatePresenter serves the second case, and Made counts how often it was needed.
class GivenPresenterSetup final : public BnxVantorSetup {
public:
    using BnxVantorSetup::BnxVantorSetup;
    int Made = 0;

protected:
    PresenterPtr CreatePresenter() override
    {
        ++Made;
        return New<Corvane::Bindwell::Vantor::Views::Presenters::BnxBaseVantorViewPresenter>();
    }
    // An empty hand-off and no application are enough, as the test using this class asks for the
    // presenter alone.
    ViewDispatcher::HandOff CreateDispatcher() override { return {}; }
    Ptr<ViewApplication> CreateApp() override { return nullptr; }
};

// An Object of the wrong kind for the interaction plugin; its class name has to show up in the
// error text.
class NotAConfiguration final : public Object {};

/// The engine's own set-up, with the hand-off it gives by itself.
class EngineOnlySetup final : public BnxVantorSetup {
public:
    using BnxVantorSetup::CreateDebugTrace;

protected:
    Ptr<ViewApplication> CreateApp() override { return nullptr; }
};

// Its view is marked with a path that leads to no view, so the type is found and the loading
// fails.
class UnshippedViewModel final : public BaseViewModel {};
class UnshippedView final : public BaseViewController<UnshippedViewModel> {};
class PadOnlyViewModel final : public BaseViewModel {};
class PadOnlyView final : public BaseViewController<PadOnlyViewModel> {};

}

DESCRIBE(UnshippedView)
{
    Base<BaseViewController<UnshippedViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/Test/NoSuchView"));
}

DESCRIBE(PadOnlyView)
{
    Base<BaseViewController<PadOnlyViewModel>>();
    // No path is given. The Pad mark below rules the view out on a phone before any loading is
    // tried.
    Mark(BnxVantorViewAttribute::For<Type>());
    Mark(Corvane::Bindwell::Vantor::Views::BnxFormFactorSpecificAttribute{
        Corvane::Bindwell::Vantor::Platform::BnxVantorFormFactor::Pad});
}

TEST_F(SetupTest, TheSqlitePluginIsLoadedOnlyWhenAskedForAndThenOnce)
{
    // True only before the first EnsureLoaded below, which registers the factory, so this check
    // has to come first.
    EXPECT_FALSE(ServiceContainer::CanResolve<Sqlite::Vantor::ISQLiteConnectionFactory>()) << "the game asks for none";
    Sqlite::PluginLoader::EnsureLoaded();
    const auto factory = ServiceContainer::Resolve<Sqlite::Vantor::ISQLiteConnectionFactory>();
    Sqlite::PluginLoader::EnsureLoaded();
    // The same object comes back, so the second load did not register a new factory over the
    // first.
    EXPECT_EQ(ServiceContainer::Resolve<Sqlite::Vantor::ISQLiteConnectionFactory>(), factory);

    const auto connection = factory->Create(Paths()->GetSecureDocumentPath("factory.db"));
    EXPECT_FALSE(connection->StoreDateTimeAsTicks());
    connection->Execute("create table kept (id integer)");
    connection->Close();
}

TEST_F(SetupTest, TheUserInteractionTakesItsOwnConfigurationOrNone)
{
    const auto& standard = UserInteraction::BnxUserInteractionConfiguration::Default();
    EXPECT_EQ(UserInteraction::BnxUserInteractionConfiguration::Default(), standard);
    UserInteraction::Plugin::Configure(standard);
    EXPECT_EQ(UserInteraction::Plugin::Configuration(), standard);
    // Null is accepted and clears the configuration set just before. It is a non-null object of
    // another kind that ends in an ArgumentError.
    UserInteraction::Plugin::Configure(nullptr);
    EXPECT_FALSE(UserInteraction::Plugin::Configuration());
    try {
        UserInteraction::Plugin::Configure(New<NotAConfiguration>());
        // Reached only when Configure returns without throwing; without this line the test would
        // then pass with nothing checked.
        ADD_FAILURE() << "another kind of object was taken";
    } catch (const ArgumentError& error) {
        EXPECT_THAT(error.what(), testing::StartsWith("You must use a BnxUserInteractionConfiguration object for "
                                                      "configuring the UserInteraction, but you supplied "));
        EXPECT_THAT(error.what(), testing::HasSubstr("NotAConfiguration"));
    }
}

TEST(Setup, APresenterGivenToTheSetUpIsTheOneItHasAndNoneIsMade)
{
    const auto given = New<Corvane::Bindwell::Vantor::Views::Presenters::BnxBaseVantorViewPresenter>();
    GivenPresenterSetup withOne(given);
    EXPECT_EQ(withOne.Presenter(), given);
    EXPECT_EQ(withOne.Made, 0);

    GivenPresenterSetup withNone;
    EXPECT_TRUE(withNone.Presenter());
    // A second request has to find the presenter made for the first, so Made stays at 1.
    withNone.Presenter();
    EXPECT_EQ(withNone.Made, 1);
}

TEST_F(SetupTest, TheScreensAreMadeForAPhoneOfNormalDensity)
{
    using namespace Corvane::Bindwell::Vantor::Platform;
    const auto properties = ServiceContainer::Resolve<IBnxVantorPlatformProperties>();
    EXPECT_EQ(properties->FormFactor(), BnxVantorFormFactor::Phone);
    EXPECT_EQ(properties->DisplayDensity(), BnxVantorDisplayDensity::Normal);
    EXPECT_TRUE(Corvane::Bindwell::Vantor::Views::BnxFormFactorSpecificAttribute{}.IsConditionSatisfied());
    // The same phone answers both: the attribute made with no form factor is satisfied, the one
    // that names Pad is not.
    EXPECT_FALSE(Corvane::Bindwell::Vantor::Views::BnxFormFactorSpecificAttribute{BnxVantorFormFactor::Pad}
                     .IsConditionSatisfied());
}

TEST_F(SetupTest, TheContainerMakesAScreenOrSaysWhyAndHoldsTheRequestOnlyWhileItMakesOne)
{
    using Corvane::Bindwell::Vantor::Views::BnxVantorViewsContainer;
    namespace Presenters = Corvane::Bindwell::Vantor::Views::Presenters;
    const auto container = ServiceContainer::Resolve<BnxVantorViewsContainer>();
    EXPECT_EQ(std::dynamic_pointer_cast<void>(ServiceContainer::Resolve<Presenters::IBnxVantorViewPresenter>()),
              std::dynamic_pointer_cast<void>(ServiceContainer::Resolve<Presenters::IBnxVantorModalHost>()))
        << "one presenter under both names";

    // Turns the outcome into text: the error's message, or "made" when a view came back. An
    // unexpected success then fails the comparison below and shows up in its output.
    const auto failure = [&](const Ptr<ViewModelRequest>& request) {
        try {
            container->CreateView(request);
        } catch (const Error& error) {
            return std::string(error.what());
        }
        return std::string("made");
    };
    EXPECT_EQ(failure(ViewModelRequest::For<UnshippedViewModel>()),
              "BnxVantorView(\"Views/Test/NoSuchView\") is failed to load.");
    // The request must be let go of even though the making ended in an exception.
    EXPECT_FALSE(container->CurrentRequest());
    EXPECT_THAT(failure(ViewModelRequest::For<PadOnlyViewModel>()), testing::StartsWith("View Type not found for "))
        << "a screen for another form factor is never looked at";
    EXPECT_FALSE(container->CurrentRequest());
}

TEST(Setup, TheEnginesOwnHandOffIsMadeOnceAndDropsWhatItIsGiven)
{
    EngineOnlySetup setup;
    // Kept as a reference and not a copy, so that comparing addresses shows whether both calls
    // give the same object.
    const ViewDispatcher::HandOff& handOff = setup.Dispatcher();
    EXPECT_EQ(&setup.Dispatcher(), &handOff) << "made once";
    bool ran = false;
    handOff([&] { ran = true; });
    EXPECT_FALSE(ran);
}

TEST(Setup, TheEnginesTraceWritesTagLevelAndMessageAtTheLevelsItKnows)
{
    const auto trace = EngineOnlySetup().CreateDebugTrace();
    std::vector<std::pair<LogKind, std::string>> written;
    // The list is declared before the subscription, so it is destroyed after it and the listener
    // has somewhere to append for as long as it lives.
    const Subscription listening =
        Log::Written().Subscribe([&](const LogEntry& entry) { written.emplace_back(entry.Kind, entry.Text); });
    trace->Trace(TraceLevel::Warning, "Presenter", "Hint ignored");
    trace->Trace(static_cast<TraceLevel>(3), "Presenter", "Unheard");
    // Asserted and not merely expected, since the next lines read the first element.
    ASSERT_EQ(written.size(), 1u) << "a level it does not know writes nothing";
    EXPECT_EQ(written[0].first, LogKind::Warning);
    EXPECT_EQ(written[0].second, "Presenter:Warning:Hint ignored");
}
