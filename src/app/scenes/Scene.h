#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interfaces/IBackableScene.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"
#include "platform/display/Clip.h"
#include "scenes/Lifetime.h"
#include "utils/MyContainer.h"
#include "utils/ProjectVars.h"
#include "utils/SceneRegistry.h"

// The base of every screen. A scene is described by one table (Scene::Table) with a row for the
// wide and a row for the 4:3 layout; the base builds the layout symbol of the row, and on every
// visit sets the frame rate, follows the music rule, names the scene the way back leads to and
// listens to the back button. Everything the scene starts during the visit goes into life(),
// which the base ends when the scene leaves the stage.
//
//   class Info : public Scene {
//    public:
//     struct Values { double bottomMargin; };   // the numbers in which the layouts differ
//     static const Table<Values> TABLE;
//     explicit Info(const Layout<Values>& l) : Scene(l.scene), _values(l.values) {}
//    protected:
//     void entered() override;                   // the visit starts (row applied)
//     void leaving() override;                   // the visit ends (life() ends right after)
//   };
//   const Scene::Table<Info::Values> Info::TABLE{
//       .name = "Info",
//       .needs = {"text_mc"},
//       .wide = {.scene = {.symbol = "Info", .parent = "Menu", .fps = 30, .back = "back"}, .values = {150}},
//       .tv = {.scene = {.symbol = "Info_TV", .parent = "Menu", .fps = 30, .back = "back"}, .values = {70}}};
//   static Scene::Registrar<Info> reg;           // "norvane.scenes.Info" and "norvane.scenes.Info_TV"
class Scene : public plat::Clip, public IBackableScene {
 public:
  static constexpr const char* PACKAGE = "norvane.scenes";

  // What the scene does with the background music on every visit.
  struct Music {
    enum class Kind {
      Keep,           // leaves it as it is
      FollowSetting,  // plays `track` unless music plays already while the setting is on, stops it
                      // while off; after the scene `after` the track starts anew
      RestartAfter,   // starts `track` anew when the visit comes from the scene `after` and the
                      // setting is on
      Own,            // stops what plays and starts `track` (at its own volume)
    };
    Kind kind = Kind::Keep;
    const char* track = nullptr;
    const char* after = nullptr;
  };

  // What every scene says of itself, for one layout.
  struct Row {
    const char* symbol = nullptr;  // the layout symbol the scene is made of
    const char* parent = nullptr;  // where the way back leads ("" on a top-level scene); nullptr:
                                   // the scene leaves that to whoever opened it
    int fps = 0;                   // the frame rate while shown; 0: the app's rate, untouched
    Music music = {};
    const char* back = nullptr;  // the instance name of the back button, if it has one
  };

  struct NoValues {};
  // One layout's row and the scene's own numbers for it.
  template <class V>
  struct Layout {
    Row scene;
    V values{};
  };

  // The scene's class names: One for the names in MyContainer::oneAssetArray, else Both.
  enum class Names {
    Both,  // registered as name (wide row) and name + "_TV" (4:3 row)
    One,   // registered as name; the row follows the layout of the run
  };

  template <class V = NoValues>
  struct Table {
    const char* name = nullptr;  // the scene name the app asks for ("Menu")
    std::vector<std::string> needs;  // layout children the code uses, "a.b" for b inside a
    Layout<V> wide, tv;
  };

  // A scene as the asset checks and the tests see it.
  struct Listing {
    std::string name;
    Names names;
    std::vector<std::string> needs;
    const Row* wide;
    const Row* tv;
    // The class names the container asks for, with their rows.
    std::vector<std::pair<std::string, const Row*>> classes() const;
  };
  // Every scene registered through Registrar, in registration order.
  static const std::vector<Listing>& all();

  // Registers T (its table T::TABLE, its constructor T(const Layout<V>&)) under its class names.
  template <class T>
  struct Registrar {
    Registrar() {
      const auto& t = T::TABLE;
      const bool one = MyContainer::oneClass(t.name);
      enlist({t.name, one ? Names::One : Names::Both, t.needs, &t.wide.scene, &t.tv.scene});
      const std::string base = std::string(PACKAGE) + "." + t.name;
      if (one) {
        SceneRegistry::add(base, [](const std::any&) -> plat::DisplayObjectPtr {
          return std::make_shared<T>(ProjectVars::tvLayout() ? T::TABLE.tv : T::TABLE.wide);
        });
        return;
      }
      SceneRegistry::add(
          base, [](const std::any&) -> plat::DisplayObjectPtr { return std::make_shared<T>(T::TABLE.wide); });
      SceneRegistry::add(base + "_TV", [](const std::any&) -> plat::DisplayObjectPtr {
        return std::make_shared<T>(T::TABLE.tv);
      });
    }
  };

  ~Scene() override;

  const Row& row() const { return *row_; }
  const plat::DisplayObjectPtr& backButton() const { return back_; }

  // The back key: a click on the back button, when the scene has one.
  void keyBackClick() override;

  // Where the way back leads now: the container's remembered scene, else the row's parent.
  std::string backTarget() const;

  // The logical position (stage pixels over the stretch factors) of a pointer event; nothing for
  // another event.
  static std::optional<plat::Point> logicalPosition(const plat::Event& e);

  // What the current visit started; ended when the scene leaves the stage.
  Lifetime& life() { return life_; }

 protected:
  explicit Scene(const Row& row);

  // The visit starts: called on joining the stage after the row has been applied.
  virtual void entered() {}
  // The visit ends: called on leaving the stage, before life() ends.
  virtual void leaving() {}
  // The way back (the back button's click): the back button stops listening, the button sound plays,
  // then the scene before is asked for. Scenes that end more on the way out override it and call
  // Scene::goBack() last.
  virtual void goBack();

  // Whether a click on the back button is the way back (on from the start of every visit; a scene
  // that takes input away for a while takes the back button with it).
  void listenBack(bool on);

  // Asks the container for a scene, with the app's frame rate back when this scene has its own.
  // The container replaces this scene inside the call: nothing may touch the scene after it.
  void loadScene(const std::string& name);
  // An effect sound at the effects volume.
  static void playEffect(const std::string& file);

 private:
  const Row* row_;
  plat::DisplayObjectPtr back_;
  Lifetime life_;
  plat::Connection& backClick_ = life_.slot<plat::Connection>();
  plat::Connections stageHooks_;

  void enter();
  void leave();
  void followMusic() const;
  static void enlist(Listing l);
};
