#pragma once
#include <memory>
#include <string>
#include <vector>

#include "objects/gears/GearEntry.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"
#include "platform/text/TextField.h"
#include "platform/time/Timer.h"
#include "platform/time/Tween.h"
#include "scenes/Scene.h"

class Kolo;
class Repro;
class Points;
class XmlListFile;

// The gears game, one class for both layouts: the child drags every word gear from the tray onto
// the loudspeaker of its word. A right drop snaps the gear onto its axle and scores with a growing
// multiplier (1, 2, 4, 5, ...), a wrong one resets the multiplier. When every gear is placed and the
// last badge has arrived, the score goes to the record table, the gears spin and the game leaves
// after 7 s.
class Gears : public Scene {
 public:
  static inline const std::string SYMBOL = "Gears";
  static constexpr int MAX_SCENES = 10;
  static constexpr int MAX_TYP = 11;  // gear pictures hra5Kolo1 .. hra5Kolo11
  static inline const std::string DIR = "gears/";
  static inline const std::string WORDS_DIR = "words/";
  static constexpr plat::Point BODY_CIL{170, 50};
  static constexpr int KONEC_MS = 7000;
  static constexpr int RIGHT_MAX = 19;  // outcomes: 0..19 the gear's own index, then:
  static constexpr int WRONG = 20;
  static constexpr int ELSEWHERE = 30;

  // The values in which the two layouts differ (one symbol for both).
  struct Values {
    const char* xmlFile;  // the gear layouts of the ten scenes
    bool wide;            // the gears, the back button and the win banner shift right; no gloss
  };
  static const Table<Values> TABLE;

  explicit Gears(const Layout<Values>& layout);
  ~Gears() override;
  std::string className() const override { return "Gears"; }

  // The gears of scene `scene` of a gear layout file, in file order (none for a scene beyond the
  // file); false when the text is not XML.
  static bool parseScenes(const std::string& text, int scene, bool wide, std::vector<GearEntry>& into);

  int aktScene() const { return _aktScene; }
  int skore() const { return _skore; }
  int multiplikator() const { return _multiplikator; }
  const std::string& xmlFileName() const { return _XML_FILENAME; }
  const std::vector<int>& vybranaSlova() const { return _poleVybranychSlov; }
  const std::vector<std::shared_ptr<Repro>>& repros() const { return _poleRepro; }
  const std::vector<std::shared_ptr<Kolo>>& kola() const { return _poleKol; }
  // The chosen scene's gears, in file order; each gear and loudspeaker is made with its entry.
  const std::vector<GearEntry>& layoutOfGears() const { return _rozlozeniKol; }
  bool built() const { return _built; }
  bool won() const { return _won; }
  const plat::Timer* konecTimer() const { return _konecTimer.get(); }

 protected:
  void entered() override;
  void leaving() override;
  void goBack() override;

 private:
  Values _values;
  std::string _XML_FILENAME;
  std::vector<GearEntry> _rozlozeniKol;
  int _aktScene = 0;
  int _scenaCount = 0;
  std::vector<int> _poleSlov;
  std::vector<int> _poleVybranychSlov;
  std::vector<std::shared_ptr<Repro>> _poleRepro;
  std::vector<std::shared_ptr<Kolo>> _poleKol;
  std::vector<std::shared_ptr<Points>> _body;
  int _skore = 0;
  int _multiplikator = 1;
  std::unique_ptr<plat::Timer>& _konecTimer = life().slot<std::unique_ptr<plat::Timer>>();
  plat::Tween& _winTween = life().slot<plat::Tween>();
  std::unique_ptr<XmlListFile>& _xml = life().slot<std::unique_ptr<XmlListFile>>();
  plat::DisplayObjectPtr _lesk, _scoreClip;
  plat::ClipPtr _winClip, _aktivniClip;
  std::shared_ptr<plat::TextField> _sta, _des, _jed;
  plat::Connections& _listeners = life().slot<plat::Connections>();
  std::weak_ptr<Repro> _zvyraznene;  // the loudspeaker under the highlight ring
  bool _entered = false, _built = false, _won = false, _left = false;

  void inicModule();
  void positionItems();
  void parseXML(const std::string& text);
  void vyberSlova();
  bool kontrolaPodobnychSlov(int kandidat) const;
  void startModule();
  void stavListeneru(bool stav);
  void reproClick(plat::Event& e);
  void koloUchopeno(plat::Event& e);
  void koloUpusteno(plat::Event& e);
  int vyhodnoceni(const Kolo& kolo);
  void prictiSkore();
  void bodyPrijely(plat::Event& e);
  void aktualizujSkore();
  bool zjistiVsechnaKola() const;
  void win();
  void odstranVse();
};
