// The clock, replaceable so that tests can fix the time.
#include "platform/sys/sys.h"

#include <utility>

namespace plat::sys {
namespace {

struct ClockState {
  std::function<std::time_t()> clock;  // empty: the system's clock
};

ClockState& Clock() {
  static ClockState state;
  return state;
}

}  // namespace

std::time_t Now() {
  const ClockState& state = Clock();
  return state.clock ? state.clock() : std::time(nullptr);
}

void SetClockForTests(std::function<std::time_t()> clock) {
  Clock().clock = std::move(clock);
}

std::tm LocalTime(std::time_t t) {
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

}  // namespace plat::sys
