/*
 * Runs the module host on a headless engine and checks how modules are created, published, started
 * and ticked. Probe modules write each host call with its frame number into a shared journal, and
 * the tests step the clock and compare what was written. A tick falls on every 60th frame; a
 * queued module starts in one tick and gets its first update in the next. The host keeps its state
 * in statics, so the tests also check that a new engine begins without leftovers.
 */
#include "toolkit/app_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/scene.h"
#include "platform/sim/simulated_services.h"
#include "tests/kit/test_services.h"
#include "toolkit/dispatcher.h"
#include "toolkit/manager_module_t.h"
#include "toolkit/tasks.h"

namespace Velmora {
namespace {

struct Event {
  std::string module;
  std::string what;
  std::uint64_t frame;
};

// Shared by all probes and outlives a single test, so the fixture clears it before each one.
std::vector<Event> journal;

// At load the dispatcher's start-up queues the analytics hub and remote configuration.
constexpr int kModulesQueuedAtLoad = 2;

// A module that writes its host calls into the journal.
template <class Self>
class Probe : public ManagerModuleT<Self> {
 public:
  FrameRoutine ProcessWorking() override {
    Note("start");
    // Hands on to the base start call, so the probe is started like a module that overrides
    // nothing.
    return ManagerModule::ProcessWorking();
  }
  FrameRoutine ProcessUpdate(float delta) override {
    Note("update");
    deltas.push_back(delta);
    return {};
  }
  FrameRoutine ProcessDelayUpdate() override {
    Note("slow");
    // Stores how many updates came before this slow tick. The host updates a module before its
    // slow tick, so 60 means the slow tick followed the sixtieth update within the same tick.
    slowTickAfterUpdates.push_back(static_cast<int>(deltas.size()));
    return {};
  }
  void Note(const std::string& what) { journal.push_back({std::string(Self::ModuleName), what, Time::frameCount()}); }

  std::vector<float> deltas;
  std::vector<int> slowTickAfterUpdates;
};

class ChildProbe : public Probe<ChildProbe> {
 public:
  static constexpr std::string_view ModuleName = "ChildProbe";
  static inline Ref<ChildProbe> Instance;
};

// Queues a child module from its start call.
class ParentProbe : public Probe<ParentProbe> {
 public:
  static constexpr std::string_view ModuleName = "ParentProbe";
  static inline Ref<ParentProbe> Instance;
  FrameRoutine ProcessWorking() override {
    // The child is requested before the parent's own start is noted, while the host is still
    // working through its queue. That is the case in which a new entry must wait for the next
    // tick.
    AppManager::InitializeModule<ChildProbe>(false);
    return Probe::ProcessWorking();
  }
};

class TickProbe : public Probe<TickProbe> {
 public:
  static constexpr std::string_view ModuleName = "TickProbe";
  static inline Ref<TickProbe> Instance;
};

// Has no public Instance; the host publishes it through the fields named in ModuleInstanceFields.
// The alias has to come after both fields, since a class member must be declared before an alias
// in the class body can name it, and being inside the class it may name private ones.
class MarkedProbe : public ManagerModuleT<MarkedProbe> {
 public:
  static constexpr std::string_view ModuleName = "MarkedProbe";
  static Ref<MarkedProbe> First() { return _instance; }
  static Ref<MarkedProbe> Second() { return _second; }

 private:
  static inline Ref<MarkedProbe> _instance;
  static inline Ref<MarkedProbe> _second;

 public:
  using ModuleInstanceFields = ModuleInstanceAttribute<&MarkedProbe::_instance, &MarkedProbe::_second>;
};

class UnpublishedProbe : public ManagerModuleT<UnpublishedProbe> {
 public:
  static constexpr std::string_view ModuleName = "UnpublishedProbe";
};

class BaseProbe : public ManagerModuleT<BaseProbe> {
 public:
  static constexpr std::string_view ModuleName = "BaseProbe";
};

// Inherits the module template through BaseProbe and not with its own type, which makes it the
// case where a lookup by base type could wrongly match.
class DerivedProbe : public BaseProbe {
 public:
  static constexpr std::string_view ModuleName = "DerivedProbe";
};

class FailingProbe : public ManagerModuleT<FailingProbe> {
 public:
  static constexpr std::string_view ModuleName = "FailingProbe";
  // Without a co_await this is a plain function, so the exception leaves the call itself before
  // any routine exists. ProcessDelayUpdate below is a coroutine and throws only when resumed after
  // its wait, so the host has to catch failures on both paths.
  FrameRoutine ProcessWorking() override { throw std::runtime_error("start failed"); }
  FrameRoutine ProcessUpdate(float) override { throw std::runtime_error("update failed at once"); }
  FrameRoutine ProcessDelayUpdate() override {
    co_await Tasks::WaitForOneSecond();
    throw std::runtime_error("slow update failed after a wait");
  }
};

class AppManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    // Goes through the load hook, the way the engine starts the host, so each test begins with a
    // started dispatcher and two queued modules.
    headless.engine().AddLoadHook(&AppManager::Initialize);
    headless.engine().RunLoadHooks();
  }

  std::vector<std::string> JournalAt(std::uint64_t frame) const {
    std::vector<std::string> entries;
    for (const Event& event : journal) {
      if (event.frame == frame) entries.push_back(event.module + " " + event.what);
    }
    return entries;
  }

  // Members are built in this order and destroyed in reverse, so the log is already capturing when
  // the engine is made and still there when it goes.
  CapturedLog log;
  HeadlessEngine headless{TestServices()};
  // The dispatcher's start-up reaches the SDKs.
  SimulatedServices services;
};

TEST_F(AppManagerTest, LoadCreatesTheHostAndStartsTheDispatcherBeforeAnyScene) {
  SceneObject host = SceneObject::FindByName("[AppManager]");
  ASSERT_TRUE(host);
  EXPECT_TRUE(host.isPersistent());
  EXPECT_EQ(host.parent(), nullptr);
  // One child for the dispatcher plus the two modules it queued: objects are made when requested,
  // not when started.
  ASSERT_EQ(host.childCount(), 1 + kModulesQueuedAtLoad);
  EXPECT_EQ(host.GetChild(0).name(), "[Dispatcher]");

  Ref<Dispatcher> dispatcher = AppManager::GetModule<Dispatcher>();
  ASSERT_TRUE(dispatcher);
  EXPECT_EQ(dispatcher, Dispatcher::Instance);
  EXPECT_EQ(dispatcher->gameObject(), host.GetChild(0));
  EXPECT_EQ(dispatcher->_index, 1);
  EXPECT_TRUE(dispatcher->Initialized());
  EXPECT_EQ(dispatcher->TAGName(), "[Dispatcher]");
  EXPECT_TRUE(AppManager::_initialized);
  EXPECT_FALSE(AppManager::_loading);
  EXPECT_EQ(log.Count("AppManager Initialize ..."), 1);

  AppManager::Initialize();
  EXPECT_EQ(headless.engine().scene().RootObjects().size(), 1u) << "a running host is not made again";
}

TEST_F(AppManagerTest, QueuedModulesStartAtTheNextTickAndEachLevelOneTickAfterItsParent) {
  ASSERT_TRUE(AppManager::InitializeModule<ParentProbe>(false));
  Ref<ParentProbe> parent = ParentProbe::Instance;
  ASSERT_TRUE(parent) << "published at creation";
  EXPECT_EQ(parent->gameObject().name(), "[ParentProbe]");
  EXPECT_EQ(parent->gameObject().parent(), AppManager::Instance->gameObject());
  // The dispatcher has index 1 and the two modules queued at load take 2 and 3, so this one gets
  // 4.
  EXPECT_EQ(parent->_index, 2 + kModulesQueuedAtLoad);
  EXPECT_FALSE(AppManager::GetModule<ParentProbe>()) << "not found before its start call";

  // Stops one frame short of the first tick, to show that a queued module is not started early.
  headless.Step(59);
  EXPECT_TRUE(journal.empty());
  headless.Step(1);
  EXPECT_EQ(JournalAt(60), (std::vector<std::string>{"ParentProbe start"}));
  EXPECT_EQ(AppManager::GetModule<ParentProbe>(), parent);
  // The start tick adds nothing; working time grows only with the updates that follow.
  EXPECT_FLOAT_EQ(parent->_start_working, 0);
  EXPECT_TRUE(parent->Initialized());
  ASSERT_TRUE(ChildProbe::Instance);
  EXPECT_EQ(ChildProbe::Instance->_index, 3 + kModulesQueuedAtLoad);
  EXPECT_FALSE(AppManager::GetModule<ChildProbe>()) << "queued by a start call: waits for the next tick";

  headless.Step(60);
  // The parent, already started, is updated before the queue is worked through, which fixes the
  // order of these two entries.
  EXPECT_EQ(JournalAt(120), (std::vector<std::string>{"ParentProbe update", "ChildProbe start"}));
  headless.Step(60);
  EXPECT_EQ(JournalAt(180), (std::vector<std::string>{"ParentProbe update", "ChildProbe update"}));
  // The parent has had updates at frames 120 and 180, one second each, and the child only the one
  // at 180.
  EXPECT_FLOAT_EQ(parent->_start_working, 2);
  EXPECT_FLOAT_EQ(ChildProbe::Instance->_start_working, 1);
}

TEST_F(AppManagerTest, PublishesThroughMarkedFieldsAndCreatesTypesWithoutASingleton) {
  // With true the module can be found straight after the call, without waiting for a tick as a
  // queued one does.
  ASSERT_TRUE(AppManager::InitializeModule<MarkedProbe>(true));
  ASSERT_TRUE(AppManager::InitializeModule<UnpublishedProbe>(true));
  Ref<MarkedProbe> marked = AppManager::GetModule<MarkedProbe>();
  ASSERT_TRUE(marked);
  EXPECT_EQ(MarkedProbe::First(), marked);
  EXPECT_EQ(MarkedProbe::Second(), marked);
  EXPECT_TRUE(AppManager::HasModule<UnpublishedProbe>());
  // Three indexes were used up at load, and the two probes take 4 and 5.
  EXPECT_EQ(AppManager::_module_index, 3 + kModulesQueuedAtLoad);
}

TEST_F(AppManagerTest, GetModuleMatchesTheExactTypeOnly) {
  ASSERT_TRUE(AppManager::InitializeModule<DerivedProbe>(true));
  EXPECT_TRUE(AppManager::GetModule<DerivedProbe>());
  EXPECT_FALSE(AppManager::GetModule<BaseProbe>());
  EXPECT_FALSE(AppManager::HasModule<BaseProbe>());
}

TEST_F(AppManagerTest, SecondRequestForAStartedModuleLogsAnErrorAndCreatesNothing) {
  Ref<Dispatcher> dispatcher = Dispatcher::Instance;
  // Asks for queueing, yet the refusal comes at once: no object is made, the published instance
  // stays, and the delay queue still holds just the two modules from load.
  EXPECT_FALSE(AppManager::InitializeModule<Dispatcher>(false));
  std::vector<LogLine> errors;
  for (const LogLine& line : log.Lines()) {
    if (line.level == LogLevel::Error) errors.push_back(line);
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text, "[AppManager] Module Dispatcher exist.");
  EXPECT_EQ(AppManager::Instance->gameObject().childCount(), 1 + kModulesQueuedAtLoad);
  EXPECT_EQ(Dispatcher::Instance, dispatcher);
  EXPECT_EQ(AppManager::_modules_delay.size(), static_cast<std::size_t>(kModulesQueuedAtLoad));
}

TEST_F(AppManagerTest, SlowTickComesInTheTickWhereTheDeltasReachSixtySeconds) {
  // Registered among the started modules, so it sees every tick from the first.
  ASSERT_TRUE(AppManager::InitializeModule<TickProbe>(true));
  // Sums reach 60 s at ticks 60 and 120, and the last five seconds are too few for a third slow
  // tick.
  headless.RunSeconds(125);
  Ref<TickProbe> probe = TickProbe::Instance;
  ASSERT_EQ(probe->deltas.size(), 125u);
  for (float delta : probe->deltas) ASSERT_EQ(delta, 1.0f) << "one second of the fixed-step clock per tick";
  // Sixty deltas of exactly 1 s sum to exactly 60 s, which already counts.
  EXPECT_EQ(probe->slowTickAfterUpdates, (std::vector<int>{60, 120}));
}

TEST_F(AppManagerTest, TimeScaleZeroStopsTicksAndStartWorking) {
  ASSERT_TRUE(AppManager::InitializeModule<TickProbe>(true));
  Ref<TickProbe> probe = TickProbe::Instance;
  headless.RunSeconds(2);
  ASSERT_EQ(probe->deltas.size(), 2u);
  // The frames go on but scaled time stands still, so 90 seconds of stepping bring no tick at all.
  // Afterwards the count goes on from 2 to 3, with no catching up.
  Time::SetTimeScale(0);
  headless.RunSeconds(90);
  EXPECT_EQ(probe->deltas.size(), 2u);
  EXPECT_TRUE(probe->slowTickAfterUpdates.empty());
  EXPECT_FLOAT_EQ(probe->_start_working, 2);
  Time::SetTimeScale(1);
  headless.RunSeconds(1);
  EXPECT_EQ(probe->deltas.size(), 3u);
  EXPECT_FLOAT_EQ(probe->_start_working, 3);
}

TEST_F(AppManagerTest, FailuresInModuleRoutinesAreLoggedAndTheHostGoesOn) {
  ASSERT_TRUE(AppManager::InitializeModule<FailingProbe>(false));
  // Queued after the failing probe on purpose: it starts only if the exception does not end the
  // host's pass over the queue.
  ASSERT_TRUE(AppManager::InitializeModule<TickProbe>(false));
  headless.RunSeconds(1);
  EXPECT_TRUE(log.Contains("start failed"));
  ASSERT_TRUE(AppManager::HasModule<TickProbe>()) << "started after the failing one in the same tick";
  EXPECT_EQ(JournalAt(60), (std::vector<std::string>{"TickProbe start"}));

  // Both probes started in the first tick, so these 62 seconds give 62 updates, each failing once.
  // The slow tick falls once in that span and its routine fails a second later, still inside it.
  headless.RunSeconds(62);
  EXPECT_EQ(log.Count("update failed at once"), 62);
  EXPECT_EQ(log.Count("slow update failed after a wait"), 1);
  EXPECT_EQ(TickProbe::Instance->deltas.size(), 62u);

  // A module whose object is gone is skipped; its entry stays and still answers for its type as none.
  TickProbe::Instance->gameObject().Destroy();
  headless.RunSeconds(2);
  EXPECT_FALSE(AppManager::HasModule<TickProbe>());
  // Two more failures on top of the 62 show that the host still ticks the other modules after the
  // destroyed one.
  EXPECT_EQ(log.Count("update failed at once"), 64);
}

TEST(AppManagerResetTest, StaticStateStartsCleanWithEveryEngine) {
  {
    HeadlessEngine headless{TestServices()};
    SimulatedServices services;
    AppManager::Initialize();
    ASSERT_TRUE(Dispatcher::Instance);
  }
  EXPECT_FALSE(Dispatcher::Instance);
  EXPECT_FALSE(AppManager::Instance);
  EXPECT_FALSE(AppManager::_initialized);
  EXPECT_TRUE(AppManager::_modules.empty());
  EXPECT_EQ(AppManager::_module_index, 0);
  HeadlessEngine next{TestServices()};
  SimulatedServices services;
  AppManager::Initialize();
  EXPECT_EQ(Dispatcher::Instance->_index, 1);
}

}  // namespace
}  // namespace Velmora
