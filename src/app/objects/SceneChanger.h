#pragma once
#include <memory>
#include <string>
#include <vector>

#include "helpers/XmlListFile.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Container.h"
#include "platform/time/Timer.h"
#include "platform/time/Tween.h"
#include "utils/Singleton.h"

// The curtain over a change of scene: the pieces of a door picture slide in from the edges and close
// over the screen ("changerClosed" with the target scene), the scene container loads the new scene
// underneath, and after navratZpet the pieces slide out again ("changerOpened"). The transitions are
// read by inic() from ProjectVars::XML_DIR + "doors.xml" ("doors_TV.xml" in the 4:3 layout):
//
//   <doors><predel><soubor>DoorsTheatre</soubor><pocetClipu>2</pocetClipu>
//     <clipy><clip startX="-700" startY="0" cilX="0" cilY="0"/>...</clipy></predel>...</doors>
//
// `soubor` names a door picture: a layout symbol whose first child holds the pieces "clip0",
// "clip1", ... (their pictures lie in pic/doors/). The container adds the curtain on top before
// changeStart and removes it after "changerOpened"; leaving the view stops everything.
//
// Nothing switches it on. To use it: call inic() once after the screen fitting, let scenes ask for
// "changeScene" instead of "loadScene", and let the new scene send "sceneLoaded" when it may be seen.
//
// Whatever the table holds, a change of scene always ends: with no transition the curtain sends
// "changerClosed" and "changerOpened" at once; a missing picture or pieces that the picture lacks
// close with the pieces that are there (none: at once).
class SceneChanger : public plat::Container, public SharedSingleton<SceneChanger> {
 public:
  struct Piece {
    int startX = 0, startY = 0;  // open position
    int cilX = 0, cilY = 0;      // closed position
  };
  struct Predel {
    std::string soubor;
    int pocetClipu = 0;
    std::vector<Piece> clipy;
  };

  static inline std::string _XML_FILENAME = "doors.xml";
  static inline const std::string _DIR = "doors/";  // the door pictures' folder under pic/
  static constexpr double WAIT_MS = 200;
  static inline const std::string SOUND = "swift.mp3";

  SceneChanger();
  ~SceneChanger() override;
  std::string className() const override { return "SceneChanger"; }

  // Empties the transitions and starts reading the table of the current layout.
  void inic();
  // Starts closing towards the scene `cil`.
  void changeStart(const std::string& cil);
  // Starts opening after WAIT_MS. Does nothing while the curtain is out of the view.
  void navratZpet();

  // A table's transitions in file order; false (nothing read) when the text is not XML.
  static bool parseTable(const std::string& text, std::vector<Predel>& out);

  // State, for tests and the tree dump.
  const std::vector<Predel>& predely() const { return _polePredelu; }
  int vybranyPredel() const { return _vybranyPredel; }
  const std::string& cilovaScena() const { return _cilovaScena; }
  const std::shared_ptr<plat::Container>& holder() const { return _holder; }
  // The frames of each moving piece's last motion, in piece order.
  const std::vector<int>& durations() const { return _durations; }
  bool moving() const;

 private:
  struct Moving {
    plat::DisplayObjectPtr piece;
    Piece pos;
  };

  std::vector<Predel> _polePredelu;
  int _vybranyPredel = -1;
  std::string _cilovaScena;
  int _pocetSkoncenychTweenu = 0;
  std::unique_ptr<XmlListFile> _xml;
  std::shared_ptr<plat::Container> _holder;
  std::vector<Moving> _pieces;
  std::vector<plat::Tween> _tweens;
  std::vector<int> _durations;
  std::unique_ptr<plat::Timer> _wait;
  plat::Connections _waitConns;
  plat::Connection _load;
  plat::Connections _stage;

  void added();
  void uklid();
  void unload();
  void pictureLoaded();
  void move(bool closing);
  void pieceArrived(bool closing);
  void opened();
  void send(const char* type, bool withTarget);
  static int motionFrames();
};
