#pragma once
#include <string>
#include <vector>

#include "platform/net/NetInterfaces.h"

// The kind of network connection, from the device's interface list.
class NetHelper {
 public:
  NetHelper() = delete;

  static inline const std::string WIFI = "wifi";
  static inline const std::string MOBILE = "mobile";
  static inline const std::string NONE = "none";

  // Forces the answer "wifi" (set at start-up on Windows and on a desktop).
  static inline bool hasWifiAlwaysTrue = false;

  // "wifi", "mobile" or "none".
  static std::string isConnected();
  // The answer for an interface list.
  static std::string connectionFor(const std::vector<plat::NetInterface>& interfaces, bool wifiAlwaysTrue);
  // Whether no interface of the list, active or not, carries a Wi-Fi or mobile name (a desktop).
  static bool noDeviceNames(const std::vector<plat::NetInterface>& interfaces);
};
