// The browser build's compiler must not turn an ordinary call in tail position that passes a struct by
// value into a WebAssembly tail call: it frees the stack that holds the struct's copy before the callee
// reads it (see cmake/Web.cmake). Built with the game's own flags and run under node by
// tests/web/tail_call_probe.sh; it prints the serial that came through and fails when it is not 42.
#include <cstdio>

namespace {

struct Id {
  unsigned index;
  unsigned long long serial;
};

// Any call that uses the stack below its caller's frame, where the forwarded copy was left.
__attribute__((noinline)) void UseTheStack() {
  char text[64];
  std::snprintf(text, sizeof text, "%63d", 0);
}

__attribute__((noinline)) unsigned long long SerialOf(Id id) {
  UseTheStack();
  return id.serial;
}

// Forwards its own by-value argument from tail position, as scene_detail::AddComponentTo does.
__attribute__((noinline)) unsigned long long Forward(Id id) { return SerialOf(id); }

}  // namespace

int main() {
  const unsigned long long serial = Forward(Id{1, 42});
  std::printf("the forwarded serial: %llu\n", serial);
  return serial == 42 ? 0 : 1;
}
