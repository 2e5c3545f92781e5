// The fixed answers to what the program asks of the system (see sys.h), and the network
// state.
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include <cstdlib>

#include <utility>

#include "platform/fs/fs.h"
#include "platform/sys/sys.h"

namespace plat::sys {
namespace {

struct NetworkState {
  std::function<bool()> state;  // empty: the system's
};

// A function-local static, built at first use; the setter for tests assigns through the returned
// reference.
SystemFactsForTests& Facts() {
  static SystemFactsForTests facts;
  return facts;
}

NetworkState& Network() {
  static NetworkState state;
  return state;
}

// True as soon as one interface other than loopback is up and running with an IPv4 or IPv6
// address. Failing to get the list counts as no network.
bool SystemNetworkAlive() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool alive = false;
  for (const ifaddrs* a = list; a && !alive; a = a->ifa_next) {
    // An interface may have no address at all, so the null test must come before sa_family is
    // read.
    alive = a->ifa_addr != nullptr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
            !(a->ifa_flags & IFF_LOOPBACK) &&
            (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
  }
  freeifaddrs(list);
  return alive;
}

}  // namespace

bool Is64BitSystem() {
  const int fixed = Facts().is_64bit;
  // A negative value means no fixed answer: -1 falls through to this program's own pointer width,
  // while 0 gives false and 1 gives true.
  return fixed >= 0 ? fixed != 0 : sizeof(void*) == 8;
}

bool ConverterRuntimePresent() {
  const int fixed = Facts().converter_runtime;
  return fixed >= 0 ? fixed != 0 : true;
}

void SetSystemFactsForTests(SystemFactsForTests facts) { Facts() = facts; }

SystemVersion CurrentSystemVersion() {
  SystemVersion v;
  utsname u{};
  if (uname(&u) == 0) {
    // Gives a name like "Linux 6.1.0", or just "Linux" if the whole has no CP932 form. If uname
    // fails, the default-constructed value is returned.
    std::string name = std::string(u.sysname) + " " + u.release;
    if (!fs::FromNative(name, &v.name)) v.name = u.sysname;
  }
  return v;
}

bool NetworkAlive() {
  const NetworkState& n = Network();
  return n.state ? n.state() : SystemNetworkAlive();
}

void SetNetworkStateForTests(std::function<bool()> state) { Network().state = std::move(state); }

bool DisplayKnown() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    if (value != nullptr && value[0] != '\0') return true;
  }
  return false;
}

}  // namespace plat::sys
