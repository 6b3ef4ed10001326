/*
 * Checks how a list of network interfaces is reduced to one connection type, first on lists passed
 * in directly, then on a list injected into the platform with the forced Wi-Fi switch off and on.
 */
#include <gtest/gtest.h>

#include "helpers/NetHelper.h"

using plat::NetInterface;

TEST(NetHelperTest, ConnectionTypeFromInterfaces) {
  struct Case {
    std::vector<NetInterface> list;
    bool force;
    std::string answer;
  };
  // Active Wi-Fi beats active mobile, and force gives wifi even for an empty list. Names outside
  // the known set count for nothing even when active, so pdp_ip3, en2, wlan0 and mywifi together
  // give none.
  const Case cases[] = {
      {{{"pdp_ip0", true}, {"en0", false}}, false, "mobile"},
      {{{"pdp_ip0", true}, {"en0", true}}, false, "wifi"},
      {{{"en1", true}}, false, "wifi"},
      {{{"WIFI", true}}, false, "wifi"},
      {{{"Mobile", true}}, false, "mobile"},
      {{{"pdp_ip2", true}}, false, "mobile"},
      {{{"pdp_ip3", true}, {"en2", true}, {"wlan0", true}, {"mywifi", true}}, false, "none"},
      {{{"en0", false}, {"pdp_ip1", false}}, false, "none"},
      {{}, false, "none"},
      {{}, true, "wifi"},
      {{{"pdp_ip0", true}}, true, "wifi"},
  };
  for (auto& c : cases) EXPECT_EQ(NetHelper::connectionFor(c.list, c.force), c.answer);

  // A desktop's interfaces carry none of the names; a phone's do, active or not.
  EXPECT_TRUE(NetHelper::noDeviceNames({{"lo", true}, {"eth0", true}, {"wlp2s0", true}}));
  EXPECT_FALSE(NetHelper::noDeviceNames({{"lo", true}, {"en0", false}}));
}

TEST(NetHelperTest, IsConnectedReadsThePlatformList) {
  plat::NetInterfaces::inject(std::vector<NetInterface>{{"pdp_ip0", true}, {"en0", false}});
  EXPECT_EQ(NetHelper::isConnected(), NetHelper::MOBILE);
  NetHelper::hasWifiAlwaysTrue = true;
  EXPECT_EQ(NetHelper::isConnected(), NetHelper::WIFI);
  // The flag and the injected list are static state that outlives this test, so both are put back.
  NetHelper::hasWifiAlwaysTrue = false;
  plat::NetInterfaces::inject(std::nullopt);
}
