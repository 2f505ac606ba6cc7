#include <cstdio>
#include <string>
#include <string_view>

#include "platform/frame_routine.h"
#include "platform/headless/headless_engine.h"
#include "platform/routine_scheduler.h"
#include "platform/scene.h"
#include "platform/scene_component.h"

namespace {

// A few objects that drift and pulse, driven by per-frame hooks and routines: the engine's headless demo.
class Drifter : public Component<Drifter> {
 public:
  void Update() override {
    Vec3 position = gameObject().position();
    position.x += Time::deltaTime();
    gameObject().SetPosition(position);
  }
};

FrameRoutine Countdown(int& beats) {
  for (int i = 0; i < 3; ++i) {
    co_await SecondsWait{0.5f};
    ++beats;
    std::printf("beat %d at t=%.2f\n", beats, Time::time());
  }
}

int RunDemo() {
  HeadlessEngine headless;
  int beats = 0;
  SceneObject first;
  for (int i = 0; i < 5; ++i) {
    SceneObject object = SceneObject::Create("drifter_" + std::to_string(i));
    Ref<Drifter> drifter = object.AddComponent<Drifter>();
    if (i == 0) {
      first = object;
      drifter->StartRoutine(Countdown(beats));
    }
  }
  headless.RunSeconds(2.0);
  std::printf("frames=%llu time=%.2f objects=%zu routines=%zu x=%.2f\n",
              static_cast<unsigned long long>(Time::frameCount()), Time::time(),
              headless.engine().scene().ObjectCount(), headless.engine().routines().Count(), first.position().x);
  return beats == 3 ? 0 : 1;
}

void PrintUsage() { std::fprintf(stderr, "usage: shiftstack demo\n"); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage();
    return 2;
  }
  std::string_view command = argv[1];
  if (command == "demo") return RunDemo();
  PrintUsage();
  return 2;
}
