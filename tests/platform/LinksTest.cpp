/*
 * Checks how link strings are filtered, turned into web addresses and opened. Links::check returns
 * the encoded link, or nothing when it refuses one; Links::webForm takes such a checked link and
 * gives the page a desktop can show. Links::open is tested on a headless device, where its outcome
 * is read from captured trace lines.
 */
#include <gtest/gtest.h>

#include "TraceCapture.h"
#include "platform/device/Device.h"
#include "platform/net/Links.h"

using namespace plat;

TEST(Links, CheckAllowsOnlyTheAppsSchemesAndEncodesTheRest) {
  struct Case {
    std::string in;
    std::optional<std::string> out;
  };
  const Case cases[] = {
      {"https://example.org/a?b=c", "https://example.org/a?b=c"},
      {"http://example.org/", "http://example.org/"},
      {"HTTPS://Example.org/X", "https://Example.org/X"},
      {"market://details?id=com.maker.app", "market://details?id=com.maker.app"},
      {"itms-apps://apps.example.com/app/id123?action=write-review",
       "itms-apps://apps.example.com/app/id123?action=write-review"},
      {"amzn://apps/android?asin=B00X", "amzn://apps/android?asin=B00X"},
      {"https://example.org/Lumeko\xC2\xAE Lite", "https://example.org/Lumeko%C2%AE%20Lite"},
      {"https://example.org/%41", "https://example.org/%41"},  // already encoded stays as it is
      {"https://a/\n\t", "https://a/%0A%09"},
      {"", std::nullopt},
      {"https://", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"javascript://alert(1)", std::nullopt},
      {"ftp://example.org/", std::nullopt},
      {"-https://x", std::nullopt},
      {"https:example.org", std::nullopt},
      {"mailto:a@b.c", std::nullopt},
      {"/usr/bin/xterm", std::nullopt},
  };
  for (auto& c : cases) EXPECT_EQ(Links::check(c.in), c.out) << c.in;
}

TEST(Links, LengthIsCountedAfterEncoding) {
  std::string base = "https://e.org/";
  EXPECT_TRUE(Links::check(base + std::string(Links::kMaxLength - base.size(), 'a')));
  EXPECT_FALSE(Links::check(base + std::string(Links::kMaxLength - base.size() + 1, 'a')));
  // "®" is six characters once encoded: 339 of them fit after the 14 of base, 340 do not.
  std::string wide;
  // 14 + 339 * 6 = 2048 characters once encoded, yet only 14 + 339 * 2 = 692 bytes before, so a
  // limit applied to the raw input would let the 340th through as well.
  for (int i = 0; i < 339; ++i) wide += "\xC2\xAE";
  EXPECT_TRUE(Links::check(base + wide));
  EXPECT_FALSE(Links::check(base + wide + "\xC2\xAE"));
}

TEST(Links, StoreAppFormsOpenAsWebPagesOnADesktop) {
  struct Case {
    const char* in;
    const char* web;
  };
  const Case cases[] = {
      {"market://details?id=com.maker.app", "https://play.google.com/store/apps/details?id=com.maker.app"},
      {"market://search?q=pub:Maker", "https://play.google.com/store/search?q=pub:Maker&c=apps"},
      {"itms-apps://apps.example.com/app/id42?action=write-review",
       "https://apps.example.com/app/id42?action=write-review"},
      {"amzn://apps/android?asin=B00X", "https://www.amazon.com/gp/mas/dl/android?asin=B00X"},
      {"amzn://apps/android?p=com.maker.app", "https://www.amazon.com/gp/mas/dl/android?p=com.maker.app"},
      {"amzn://apps/android?s=maker%20games", "https://www.amazon.com/gp/mas/dl/android?s=maker%20games"},
      {"https://example.org/x", "https://example.org/x"},
      {"http://example.org/x", "http://example.org/x"},
  };
  // The result of check is dereferenced untested, so a row added here must hold a link that check
  // accepts.
  for (auto& c : cases) EXPECT_EQ(Links::webForm(*Links::check(c.in)), c.web) << c.in;
}

TEST(Links, HeadlessOpenWritesTheTraceLineAndRefusalsAreLogged) {
  // The trace lines expected below depend on headless mode, so the test stops here, before opening
  // a link, when the device is not headless.
  ASSERT_TRUE(Device::headless());
  std::vector<std::string> lines;
  TraceCapture capture(lines);
  EXPECT_TRUE(Links::open("market://details?id=com.maker.app"));
  EXPECT_TRUE(Links::open("https://example.org/\xC2\xAE"));
  EXPECT_FALSE(Links::open(""));
  EXPECT_FALSE(Links::open("file:///etc/passwd\nopen https://evil"));
  capture.end();
  // Accepted and refused links alike leave one line each. This has to be an ASSERT, since the
  // indexing below would run past the end of a shorter list.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "open market://details?id=com.maker.app");
  EXPECT_EQ(lines[1], "open https://example.org/%C2%AE");
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(lines[2].rfind("link refused", 0), 0u);
  EXPECT_EQ(lines[3], "link refused: file:///etc/passwd?open https://evil");  // one line, no forged entry
}
