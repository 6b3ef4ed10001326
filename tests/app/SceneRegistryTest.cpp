/*
 * Checks that a scoped registration overrides a class name only for its own lifetime and then
 * restores the earlier state, also when nested, and that create() hands its argument to the
 * creator.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/display/Container.h"
#include "utils/SceneRegistry.h"

namespace {

plat::DisplayObjectPtr named(const std::string& n) {
  auto c = std::make_shared<plat::Container>();
  c->setName(n);
  return c;
}

TEST(SceneRegistry, ScopedRegistrationPutsBackWhatWasThere) {
  const std::string cls = "norvane.scenes.RegistryProbe";
  EXPECT_EQ(SceneRegistry::create(cls), nullptr);
  {
    SceneRegistry::Scoped outer(cls, [](const std::any&) { return named("outer"); });
    {
      SceneRegistry::Scoped inner(cls, [](const std::any&) { return named("inner"); });
      EXPECT_EQ(SceneRegistry::create(cls)->name(), "inner");
    }
    auto a = SceneRegistry::create(cls), b = SceneRegistry::create(cls);
    EXPECT_EQ(a->name(), "outer");
    EXPECT_NE(a, b) << "every create gives a new instance";
  }
  EXPECT_FALSE(SceneRegistry::has(cls));
}

TEST(SceneRegistry, PassesTheCreatorsArgument) {
  SceneRegistry::Scoped r("RegistryGate", [](const std::any& a) {
    // The argument must hold exactly this optional type. The second create() passes none, so the
    // cast gives null and the name becomes (none); an empty optional would end the same way.
    auto* link = std::any_cast<std::optional<std::string>>(&a);
    return named(link && *link ? **link : "(none)");
  });
  EXPECT_EQ(SceneRegistry::create("RegistryGate", std::optional<std::string>("https://x.example/"))->name(),
            "https://x.example/");
  EXPECT_EQ(SceneRegistry::create("RegistryGate")->name(), "(none)");
}

}  // namespace
