/*
 * Checks what the device layer answers on a desktop and what the list of network interfaces holds.
 * Both keep settings for the whole process, an override, flags and an injected list, so each test
 * puts back what it changed before it ends.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include "platform/device/Device.h"
#include "platform/net/NetInterfaces.h"

using namespace plat;

TEST(Device, OsDescriptionIsUnameOrTheOverride) {
  utsname u{};
  ASSERT_EQ(::uname(&u), 0);
  EXPECT_EQ(Device::osDescription(), std::string(u.sysname) + " " + u.release);
  Device::setOsOverride("iPhone OS 16_0 like Mac OS X");
  EXPECT_EQ(Device::osDescription(), "iPhone OS 16_0 like Mac OS X");
  Device::setOsOverride("");
  // rfind with position 0 tests for a prefix: the system name leads the text again.
  EXPECT_EQ(Device::osDescription().rfind(u.sysname, 0), 0u);
}

TEST(Device, DesktopAnswersNotSupportedAndKeepsFlags) {
  EXPECT_FALSE(Device::supportsOrientationRefusal());
  EXPECT_FALSE(Device::supportsImmersiveMode());
  EXPECT_FALSE(Device::enterImmersiveMode());
  EXPECT_FALSE(Device::supportsNativeAlert());
  EXPECT_FALSE(Device::showNativeAlert("error", "text"));
  Device::keepAwake(true);  // headless: no SDL call
  EXPECT_TRUE(Device::keepingAwake());
  Device::keepAwake(false);
  EXPECT_FALSE(Device::keepingAwake());
  EXPECT_FALSE(Device::quitRequested());
  // Only raises a flag that can be read and reset; the process goes on running.
  Device::requestQuit();
  EXPECT_TRUE(Device::quitRequested());
  Device::resetQuit();
  EXPECT_FALSE(Device::quitRequested());
}

TEST(NetInterfaces, SystemListHasLoopbackOnceAndInjectionReplacesIt) {
  auto sys = NetInterfaces::list();
  // Duplicate entries for one interface would raise the count above 1.
  EXPECT_EQ(std::count_if(sys.begin(), sys.end(), [](auto& i) { return i.name == "lo"; }), 1);
  std::vector<NetInterface> fake = {{"pdp_ip0", true}, {"en0", false}};
  NetInterfaces::inject(fake);
  EXPECT_EQ(NetInterfaces::list(), fake);
  // nullopt ends the injection, while an empty list would be a value of its own.
  NetInterfaces::inject(std::nullopt);
  EXPECT_EQ(NetInterfaces::list().size(), sys.size());
}
