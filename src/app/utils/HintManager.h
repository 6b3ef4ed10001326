#pragma once
#include <memory>
#include <string>
#include <vector>

#include "helpers/XmlListFile.h"
#include "platform/display/Container.h"
#include "utils/Singleton.h"

class HintArrow;

// Shows the arrow of a named moment of the app. The hints are read by init() from
// ProjectVars::XML_DIR + "hints.xml" ("hints_TV.xml" in the 4:3 layout):
//
//   <hints><hint sX="640" sY="420" rotace="90" scale="1" anim="1"><event>menuPlay</event></hint></hints>
//
// addSipku(event) shows the arrow of the first hint of that name in place of another moment's arrow;
// uklidSipku() takes it away. Nothing switches the hints on; to use them, call init() after the screen
// fitting, add the manager to the view above the scenes and report moments by name. An `anim` that
// is not an integer reads as 0 (a still arrow), logged.
class HintManager : public plat::Container, public SharedSingleton<HintManager> {
 public:
  struct Hint {
    int sX = 0, sY = 0;
    double rotace = 0;
    double scale = 1;
    bool anim = false;
    std::string event;
  };

  static inline std::vector<std::string> _poleEvents;  // the hints' event names, in file order
  static inline std::string _XML_FILENAME = "hints.xml";

  HintManager();
  ~HintManager() override;
  std::string className() const override { return "HintManager"; }

  void init();
  void addSipku(const std::string& event);
  void uklidSipku();

  // A table's hints in file order (unusable anim values logged); false when the text is not XML.
  static bool parseTable(const std::string& text, std::vector<Hint>& out);

  const std::vector<Hint>& hints() const { return _poleHints; }
  const std::shared_ptr<HintArrow>& sipka() const { return _sipka; }
  int aktEventIndex() const { return _aktEventIndex; }

 private:
  std::vector<Hint> _poleHints;
  std::shared_ptr<HintArrow> _sipka;
  int _aktEventIndex = -1;
  std::unique_ptr<XmlListFile> _xml;

  void show(const Hint& h);
};
