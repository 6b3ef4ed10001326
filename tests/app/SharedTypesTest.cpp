/*
 * Checks the small shared pieces other code builds on: events that bubble and carry a value of any
 * type, stage sizes, the alternating word version, and store links and name tables. The cases need
 * no scene or fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/GameEvent.h"
#include "events/PurchaseEvent.h"
#include "utils/GlobalConsts.h"
#include "utils/ProjectVars.h"

namespace {

TEST(SharedTypesTest, EventsAlwaysBubbleAndCarryTheirValue) {
  // Wrapped in std::string because any_cast needs the exact stored type; a bare literal would be
  // held as a const char*.
  GameEvent e(GameEvent::LOAD_SCENE, std::string("WordMachine"));
  EXPECT_TRUE(e.bubbles);
  EXPECT_EQ(e.type, "loadScene");
  EXPECT_EQ(std::any_cast<std::string>(e.val), "WordMachine");
  GameEvent none(GameEvent::DEFAULT_END);
  EXPECT_TRUE(none.bubbles);
  EXPECT_FALSE(none.val.has_value());
  PurchaseEvent p(PurchaseEvent::SHOW_RATE_BANNER, false);
  EXPECT_TRUE(p.bubbles);
  EXPECT_EQ(p.type, "showRateBanner");
  EXPECT_FALSE(std::any_cast<bool>(p.val));
}

TEST(SharedTypesTest, StageSizeWorksInSignedArithmetic) {
  EXPECT_EQ(GlobalConsts::STAGE_WIDTH, 1024);
  EXPECT_EQ(GlobalConsts::STAGE_HEIGHT, 768);
  int objectWidth = 1100;
  // With an unsigned width, 1024 - 1100 would wrap to a huge positive number instead of -76.
  EXPECT_EQ(GlobalConsts::STAGE_WIDTH - objectWidth, -76);
  EXPECT_LT((GlobalConsts::STAGE_HEIGHT - 800) / 2, 0);
}

TEST(SharedTypesTest, WordVersionAlternates) {
  // Shared static state, so the start is set here rather than assumed.
  ProjectVars::ctenaVerzeSlova = 1;
  ProjectVars::prehodVerziSlova();
  EXPECT_EQ(ProjectVars::ctenaVerzeSlova, 2);
  ProjectVars::prehodVerziSlova();
  EXPECT_EQ(ProjectVars::ctenaVerzeSlova, 1);
}

TEST(SharedTypesTest, StoreLinksAreFormedFromTheBuildSettings) {
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(ProjectVars::MORE_LINK.rfind("amzn://apps/android?s=", 0), 0u);
  EXPECT_EQ(ProjectVars::MORE_LINK_ZUL, ProjectVars::MORE_LINK + "\u00AE");
  EXPECT_NE(GlobalConsts::RATE_LINK_11.find("/app/id{APPLE_ID}?action=write-review"), std::string::npos);
  EXPECT_EQ(GlobalConsts::RATE_LINK_9.rfind("itms-apps://", 0), 0u);
  EXPECT_EQ(ProjectVars::poleHer.at(2), "wordMachine");
  EXPECT_EQ(ProjectVars::poleKategorii.at(5), "Nouns");
}

}  // namespace
