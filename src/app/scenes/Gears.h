#pragma once
#include <memory>
#include <string>
#include <vector>

#include "interfaces/IBackableScene.h"
#include "objects/gears/GearEntry.h"
#include "platform/display/Clip.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"
#include "platform/text/TextField.h"
#include "platform/time/Timer.h"
#include "platform/time/Tween.h"

class Kolo;
class Repro;
class Points;
class XmlListFile;

// The gears game, one class for both layouts: the child drags every word gear from the tray onto
// the loudspeaker of its word. A right drop snaps the gear onto its axle and scores with a growing
// multiplier (1, 2, 4, 5, ...), a wrong one resets the multiplier. When every gear is placed and the
// last badge has arrived, the score goes to the record table, the gears spin and the game leaves
// after 7 s.
class Gears : public plat::Clip, public IBackableScene {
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

  // The chosen scene's gears, in file order; gears and loudspeakers read their entry by their index.
  static inline std::vector<GearEntry> poleKol;

  Gears();
  ~Gears() override;
  std::string className() const override { return "Gears"; }

  void keyBackClick() override;

  // Fills poleKol from scene `scene` of a gear layout file; false when the text is not XML.
  static bool parseScenes(const std::string& text, int scene, bool wide);

  int aktScene() const { return _aktScene; }
  int skore() const { return _skore; }
  int multiplikator() const { return _multiplikator; }
  const std::string& xmlFileName() const { return _XML_FILENAME; }
  const std::vector<int>& vybranaSlova() const { return _poleVybranychSlov; }
  const std::vector<std::shared_ptr<Repro>>& repros() const { return _poleRepro; }
  const std::vector<std::shared_ptr<Kolo>>& kola() const { return _poleKol; }
  bool built() const { return _built; }
  bool won() const { return _won; }
  const plat::Timer* konecTimer() const { return _konecTimer.get(); }

 private:
  std::string _XML_FILENAME = "gears_TV.xml";
  int _aktScene = 0;
  int _scenaCount = 0;
  std::vector<int> _poleSlov;
  std::vector<int> _poleVybranychSlov;
  std::vector<std::shared_ptr<Repro>> _poleRepro;
  std::vector<std::shared_ptr<Kolo>> _poleKol;
  std::vector<std::shared_ptr<Points>> _body;
  int _skore = 0;
  int _multiplikator = 1;
  std::unique_ptr<plat::Timer> _konecTimer;
  plat::Tween _winTween;
  std::unique_ptr<XmlListFile> _xml;
  plat::DisplayObjectPtr _back, _lesk, _scoreClip;
  plat::ClipPtr _winClip, _aktivniClip;
  std::shared_ptr<plat::TextField> _sta, _des, _jed;
  plat::Connections _stage, _listeners;
  plat::Connection _backClick;
  std::weak_ptr<Repro> _zvyraznene;  // the loudspeaker under the highlight ring
  bool _entered = false, _built = false, _won = false, _left = false;

  void inicModule();
  void positionItems();
  void added();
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
  void navratZpet();
  void uklid();
  void odstranVse();
  static void playEffect(const std::string& name);
};
