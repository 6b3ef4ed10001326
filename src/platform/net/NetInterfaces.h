#pragma once
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct NetInterface {
  std::string name;
  bool up = false;  // administratively up and with a link
  bool operator==(const NetInterface&) const = default;
};

// The device's network interfaces, one entry per name.
class NetInterfaces {
 public:
  static std::vector<NetInterface> list();
  // Tests replace the list; nullopt goes back to the system's.
  static void inject(std::optional<std::vector<NetInterface>> fake);
};

}  // namespace plat
