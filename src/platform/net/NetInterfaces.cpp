/*
 * Lists the network interfaces by folding the system's per-address entries into one per name.
 * list() returns the injected list when there is one, even an empty one, and a failing system call
 * gives an empty list.
 */
#include "platform/net/NetInterfaces.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>

namespace plat {

namespace {
std::optional<std::vector<NetInterface>>& injected() {
  static std::optional<std::vector<NetInterface>> v;
  return v;
}
}  // namespace

std::vector<NetInterface> NetInterfaces::list() {
  if (injected()) return *injected();
  std::vector<NetInterface> out;
  ifaddrs* all = nullptr;
  if (::getifaddrs(&all) != 0) return out;
  // getifaddrs gives one entry per address; the flags are the interface's.
  for (ifaddrs* a = all; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    bool up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
    // An "eth0" with an IPv4 and an IPv6 address arrives more than once but ends as one item.
    auto it = std::find_if(out.begin(), out.end(), [&](auto& i) { return i.name == a->ifa_name; });
    if (it == out.end())
      out.push_back({a->ifa_name, up});
    else
      it->up = it->up || up;
  }
  ::freeifaddrs(all);
  return out;
}

void NetInterfaces::inject(std::optional<std::vector<NetInterface>> fake) {
  injected() = std::move(fake);
}

}  // namespace plat
