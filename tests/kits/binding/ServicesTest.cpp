/*
 * Checks the services behind the bindings: the container, the setup steps, the dispatcher that
 * hands requests to a presenter, commands and the messenger. Stub presenters and traces record
 * what reaches them or throw on purpose. The dispatchers get a hand-off that runs work at once, so
 * results can be read straight after a call. The container is shared by the whole process, so
 * tests that fill it clear it at their end, and some rely on finding it empty.
 */
#include "kits/binding/BindingTrace.h"
#include "kits/binding/Command.h"
#include "kits/binding/DisposableOwner.h"
#include "kits/binding/PluginManager.h"
#include "kits/binding/PresentationHint.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/binding/SetupPipeline.h"
#include "kits/binding/ViewApplication.h"
#include "kits/binding/ViewDispatcher.h"
#include "kits/binding/ViewModelBase.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"

#include <future>
#include <gmock/gmock.h>
#include <thread>

using testing::ElementsAre;

namespace {

struct Wallet {
    int Coins = 0;
};

struct Till : Object, DisposableOwner {
    // The wallet comes in through the constructor, which is where the container supplies it when
    // it builds a Till.
    explicit Till(Ptr<Wallet> wallet) : Money(std::move(wallet)) {}
    void Pay(int coins) { Money->Coins += coins; }

    Ptr<Wallet> Money;
    Command PayCommand{this, &Till::Pay};
    // This one takes no parameter and reads the balance when it runs, so it doubles whatever is
    // there at that moment.
    Command DoubleCommand{this, [this] { Pay(Money->Coins); }};
};

struct Note {
    int Number = 0;
};

struct QuietTrace : IBindingTrace {
    void Trace(TraceLevel, std::string_view, std::string_view) override {}
};

/// Shows nothing; a request of the type int fails.
struct FailingPresenter : IViewPresenter {
    void Show(const Ptr<ViewModelRequest>& request) override
    {
        // The request's type decides the outcome, so one dispatcher can be tried with a view that
        // fails and one that works.
        if (request->ViewModelType() == typeid(int))
            throw StateError("No view for this");
        ++Shown;
    }
    void ChangePresentation(const PresentationHint&) override {}
    int Shown = 0;
};

/// Notes its steps, and loads its one plug-in twice at the end.
class NotingSetup : public SetupPipeline {
public:
    std::vector<std::string> Steps;
    int Loads = 0;

protected:
    void InitializeFirstChance() override { Steps.push_back(fmt::format("first, {}", State())); }
    Ptr<IBindingTrace> CreateDebugTrace() override
    {
        Steps.emplace_back("trace");
        return New<QuietTrace>();
    }
    void InitializePlatformServices() override { Steps.emplace_back("platform"); }
    void AddPluginsLoaders(PluginManager& plugins) override
    {
        Steps.emplace_back("plug-ins");
        // Adding only stores the loader. It runs when the plug-in is first asked for.
        plugins.Add("sound", [this] { ++Loads; });
    }
    Ptr<ViewApplication> CreateApp() override
    {
        Steps.emplace_back("app");
        // A setup without an application is allowed, and the steps after this one still run.
        return nullptr;
    }
    void InitializeViewsContainer() override { Steps.emplace_back("views"); }
    Ptr<ViewDispatcher> CreateViewDispatcher() override
    {
        Steps.emplace_back("dispatcher");
        return New<ViewDispatcher>([](const std::function<void()>& work) { work(); }, New<FailingPresenter>());
    }
    void InitializeLastChance() override
    {
        Steps.push_back(fmt::format("last, {}", State()));
        // The second request must find the plug-in loaded, which keeps Loads at 1.
        for (int time = 0; time < 2; ++time)
            ServiceContainer::Resolve<PluginManager>()->EnsureLoaded("sound");
    }
};

}

TEST(ServiceContainer, InjectsReplacesAndCallsBack)
{
    int calls = 0;
    // Registering a type does not look for what its constructor needs. That happens on Resolve,
    // which throws here as there is no wallet yet.
    ServiceContainer::RegisterType<Till>();
    ServiceContainer::WhenRegistered<Wallet>([&](auto) { ++calls; });
    EXPECT_FALSE(ServiceContainer::TryResolve<Wallet>());
    EXPECT_THROW(ServiceContainer::Resolve<Till>(), KeyError);

    ServiceContainer::Register<Wallet>(New<Wallet>(1));
    ServiceContainer::Register<Wallet>(New<Wallet>(2));
    // The waiting callback is used up by the first registration, so replacing the wallet does not
    // call it again.
    EXPECT_EQ(calls, 1);
    // The wallet is already there, so this callback runs at once.
    ServiceContainer::WhenRegistered<Wallet>([&](auto) { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ServiceContainer::Resolve<Till>()->Money->Coins, 2);
    // A registered type is built anew at each Resolve, while a registered instance is shared; each
    // Till gets the latest wallet, with 2 coins.
    EXPECT_NE(ServiceContainer::Resolve<Till>(), ServiceContainer::Resolve<Till>());

    ServiceContainer::Clear();
    EXPECT_FALSE(ServiceContainer::CanResolve<Wallet>());
}

TEST(SetupPipeline, RunsItsStepsInOrderOnceAndDispatchesThroughTheHandOff)
{
    NotingSetup setup;
    setup.Initialize();
    // The first and the last hook both see the same state, so the state moves on only after the
    // last one returns.
    EXPECT_THAT(setup.Steps, ElementsAre("first, InitializingSecondary", "trace", "platform", "plug-ins", "app",
                                         "views", "dispatcher", "last, InitializingSecondary"));
    EXPECT_EQ(static_cast<int>(setup.State()), 4);
    EXPECT_EQ(setup.Loads, 1);
    // A pipeline runs once, and a second start is refused rather than repeated.
    EXPECT_THROW(setup.Initialize(), StateError);
    EXPECT_THROW(ServiceContainer::Resolve<PluginManager>()->EnsureLoaded("sqlite"), KeyError);
    EXPECT_TRUE(ServiceContainer::TryResolve<IBindingTrace>());

    const auto dispatcher = ServiceContainer::Resolve<ViewDispatcher>();
    // The answer is true though the presenter throws: it tells that the request was handed over,
    // not that a view appeared. The exception is kept as a fault.
    EXPECT_TRUE(dispatcher->ShowViewModel(New<ViewModelRequest>(typeid(int), nullptr, nullptr)));
    // Take also empties the record, so the later check speaks for the second request alone.
    EXPECT_EQ(Faults::Take().size(), 1u);
    EXPECT_TRUE(dispatcher->ShowViewModel(New<ViewModelRequest>(typeid(Note), nullptr, nullptr)));
    EXPECT_FALSE(Faults::Any());
    ServiceContainer::Clear();
}

TEST(ViewModelBase, AnInstanceShownGoesWithTheCallbackAndKeepsItsOwnOpener)
{
    struct Recording : IViewPresenter {
        void Show(const Ptr<ViewModelRequest>& request) override { Shown = request; }
        void ChangePresentation(const PresentationHint&) override {}
        Ptr<ViewModelRequest> Shown;
    };
    const auto instance = New<ViewModelBase>();
    const auto opener = New<Requester>();
    instance->RequestedBy = opener;
    // Nothing is registered to dispatch the request, so the answer is false and no exception is
    // thrown.
    EXPECT_FALSE(ViewModelBase::ShowViewModel(instance, [](const Value&) {}));

    const auto presenter = New<Recording>();
    ServiceContainer::Register<ViewDispatcher>(
        New<ViewDispatcher>([](const std::function<void()>& work) { work(); }, presenter));
    Value answer;
    EXPECT_TRUE(ViewModelBase::ShowViewModel(instance, [&](const Value& result) { answer = result; }));
    ASSERT_TRUE(presenter->Shown);
    // The callback travels in the request's own opener, so calling that one back brings the 7 to
    // the caller.
    presenter->Shown->RequestedBy->CallBack(Value(7));
    EXPECT_EQ(answer, Value(7));
    EXPECT_EQ(presenter->Shown->Load(), instance);
    // The request gets an opener of its own for the callback; the one set on the instance must
    // stay as it was.
    EXPECT_EQ(instance->RequestedBy, opener);
    ServiceContainer::Clear();
}

// Each clear sends a new hint of its own kind through the dispatcher and answers as the dispatcher does.
TEST(ViewModelBase, EachClearSendsAHintOfItsOwnKind)
{
    struct Recording : IViewPresenter {
        void Show(const Ptr<ViewModelRequest>&) override {}
        // Since the hint is a reference, typeid gives the kind it really has. Keeping the address
        // is fine after the hint is gone, as type information lasts as long as the program.
        void ChangePresentation(const PresentationHint& hint) override { Kinds.push_back(&typeid(hint)); }
        std::vector<const std::type_info*> Kinds;
    };
    EXPECT_FALSE(ViewModelBase::ClearTop()) << "no dispatcher takes it";
    const auto presenter = New<Recording>();
    ServiceContainer::Register<ViewDispatcher>(
        New<ViewDispatcher>([](const std::function<void()>& work) { work(); }, presenter));
    EXPECT_TRUE(ViewModelBase::ClearTop());
    EXPECT_TRUE(ViewModelBase::ClearStack());
    EXPECT_TRUE(ViewModelBase::Clear());
    // The checks below index the list, so they may run only if all three hints arrived.
    ASSERT_EQ(presenter->Kinds.size(), 3u);
    EXPECT_EQ(*presenter->Kinds[0], typeid(BnxClearTopPresentationHint));
    EXPECT_EQ(*presenter->Kinds[1], typeid(BnxClearStackPresentationHint));
    EXPECT_EQ(*presenter->Kinds[2], typeid(BnxClearPresentationHint));
    ServiceContainer::Clear();
}

TEST(Command, ConvertsItsParameterAndHoldsItsOwnerWeakly)
{
    const auto wallet = New<Wallet>();
    auto till = New<Till>(wallet);
    // The copy outlives its owner, which is what the last payment tries.
    const Command pay = till->PayCommand;
    // The text is converted to the int that Pay takes, giving 5 coins. Doubling then pays another
    // 5 and ignores its parameter.
    pay.Execute("5");
    till->DoubleCommand.Execute("ignored");
    till = nullptr;
    // The till is gone, so the command does nothing: the wallet, held here as well, stays at 10
    // and not 110.
    pay.Execute(100);
    EXPECT_EQ(wallet->Coins, 10);
}

TEST(Messenger, DeliversInsidePublishUntilTheTokenGoes)
{
    std::vector<int> seen;
    // No command runs here, so the missing wallet is not touched.
    const auto till = New<Till>(nullptr);
    const auto token = till->Subscribe<Note>(
        till.get(),
        [&](const Note& note) {
            // Publishing from inside a handler delivers at once: note 2 is finished before note 1
            // is recorded, hence the order 2, 1.
            if (note.Number == 1)
                Messenger::Publish(Note{2});
            if (note.Number == 3)
                throw StateError("Closed");
            seen.push_back(note.Number);
        },
        "till");

    Messenger::Publish(Note{1});
    // What a handler throws comes out of Publish, and the subscription stays in place afterwards.
    EXPECT_THROW(Messenger::Publish(Note{3}), StateError);
    EXPECT_EQ(Messenger::CountSubscriptions<Note>("till"), 1);
    till->Unsubscribe(token);
    Messenger::Publish(Note{4});

    EXPECT_THAT(seen, ElementsAre(2, 1));
    EXPECT_EQ(Messenger::CountSubscriptions<Note>(), 0);
}

TEST(MessengerThreads, DeliversWhereTheSubscriberChose)
{
    std::vector<int> onMain;
    // A promise can be moved but not copied, so the handler holds it through a shared pointer and
    // can itself be copied.
    const auto poolThread = std::make_shared<std::promise<bool>>();
    auto wasOnMain = poolThread->get_future();
    // A subscription lasts as long as its token, so the tokens are kept in variables even though
    // nothing reads them.
    const auto kept =
        Messenger::Subscribe<Note>([&](const Note& note) { onMain.push_back(note.Number); }, Delivery::MainThread);
    auto dropped = Messenger::Subscribe<Note>([](const Note&) { ADD_FAILURE(); }, Delivery::MainThread);
    const auto pool = Messenger::Subscribe<Wallet>(
        [poolThread](const Wallet&) { poolThread->set_value(MainThread::IsCurrent()); }, Delivery::Pool);

    std::thread([] {
        Messenger::Publish(Note{1});
        // Joining the thread makes sure that both notes are published before the queue is looked
        // at.
        Messenger::Publish(Note{2});
    }).join();
    Messenger::Publish(Wallet{});
    // Both notes are already waiting for this subscriber. Ending it before the drain must still
    // keep its handler from running.
    dropped.Reset();
    // Publishing from another thread only queues for the main one; the handler runs in Drain, in
    // the order of publishing.
    EXPECT_TRUE(onMain.empty());
    MainThread::Drain();

    EXPECT_THAT(onMain, ElementsAre(1, 2));
    // Waits until the pool has run the handler, then tells that it was not on the main thread.
    EXPECT_FALSE(wasOnMain.get());
}

TEST(ViewDispatcher, AHintThatFailsIsMaskedTracedAndAnsweredAsSent)
{
    struct Refusing : IViewPresenter {
        void Show(const Ptr<ViewModelRequest>&) override {}
        void ChangePresentation(const PresentationHint&) override { throw StateError("Nothing to close"); }
    };
    struct ErrorLines : IBindingTrace {
        std::vector<std::string> Lines;
        void Trace(TraceLevel level, std::string_view, std::string_view message) override
        {
            // Other levels are left out, so the count below is of errors alone.
            if (level == TraceLevel::Error)
                Lines.emplace_back(message);
        }
    };
    const auto trace = New<ErrorLines>();
    ServiceContainer::Register<IBindingTrace>(trace);
    const auto dispatcher = New<ViewDispatcher>([](const std::function<void()>& work) { work(); }, New<Refusing>());
    // A hint that the presenter refuses is still answered with true, as it was sent. The failure
    // shows up as one fault and one error line that carries the exception's text.
    EXPECT_TRUE(dispatcher->ChangePresentation(New<PresentationHint>()));
    EXPECT_EQ(Faults::Take().size(), 1u);
    ASSERT_EQ(trace->Lines.size(), 1u);
    EXPECT_THAT(trace->Lines[0], testing::StartsWith("Exception masked "));
    EXPECT_THAT(trace->Lines[0], testing::HasSubstr("Nothing to close"));
    ServiceContainer::Clear();
}
