/*
 * Derives the connection kind from interface names alone. isConnected feeds the device's list and
 * the override flag to connectionFor, which works on its arguments only.
 */
#include "helpers/NetHelper.h"

#include "helpers/StringHelper.h"

namespace {
bool isWifiName(const std::string& n) {
  return n == "en0" || n == "en1" || StringHelper::lowerAll(n) == "wifi";
}
bool isMobileName(const std::string& n) {
  return n == "pdp_ip0" || n == "pdp_ip1" || n == "pdp_ip2" || StringHelper::lowerAll(n) == "mobile";
}
}  // namespace

std::string NetHelper::isConnected() { return connectionFor(plat::NetInterfaces::list(), hasWifiAlwaysTrue); }

std::string NetHelper::connectionFor(const std::vector<plat::NetInterface>& interfaces, bool wifiAlwaysTrue) {
  bool wifi = wifiAlwaysTrue, mobile = false;
  for (auto& i : interfaces) {
    // Interfaces that are down do not count here, though noDeviceNames does count them.
    if (!i.up) continue;
    wifi = wifi || isWifiName(i.name);
    mobile = mobile || isMobileName(i.name);
  }
  // Wi-Fi wins when both kinds are up.
  return wifi ? WIFI : mobile ? MOBILE : NONE;
}

bool NetHelper::noDeviceNames(const std::vector<plat::NetInterface>& interfaces) {
  for (auto& i : interfaces)
    if (isWifiName(i.name) || isMobileName(i.name)) return false;
  return true;
}
