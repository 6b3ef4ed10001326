/*
 * Turns a table of XML hints into at most one arrow on screen, picked by event name. init() starts
 * the file load, and its callback hands the text to parseTable() and keeps the result; until that
 * has run, addSipku() finds no match and does nothing. addSipku() and uklidSipku() share _sipka,
 * which is set only while an arrow is shown.
 */
#include "utils/HintManager.h"

#include <algorithm>
#include <cctype>

#include <pugixml.hpp>

#include "objects/HintArrow.h"
#include "platform/core/Trace.h"
#include "utils/ProjectVars.h"

namespace {
// An integer attribute: optional sign, then digits only.
bool isInteger(const std::string& s) {
  // A lone "-" gives i = 1 with a size of 1, so the next line refuses it, as it does "".
  size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  if (i >= s.size()) return false;
  return std::all_of(s.begin() + static_cast<long>(i), s.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}
}  // namespace

HintManager::HintManager() {
  setClassName("HintManager");
}

HintManager::~HintManager() = default;

void HintManager::init() {
  // The list is static and the callback appends to it, so a second init() would otherwise repeat
  // the names.
  _poleEvents.clear();
  _poleHints.clear();
  _XML_FILENAME = ProjectVars::tvLayout() ? "hints_TV.xml" : "hints.xml";
  _xml = std::make_unique<XmlListFile>(_XML_FILENAME);
  _xml->start([this](const std::string& text) {
    std::vector<Hint> read;
    if (!parseTable(text, read)) {
      _xml->fail("XML: " + _XML_FILENAME + " is not XML");
      return;
    }
    _poleHints = std::move(read);
    for (auto& h : _poleHints) _poleEvents.push_back(h.event);
  });
}

bool HintManager::parseTable(const std::string& text, std::vector<Hint>& out) {
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size())) return false;
  for (auto n : doc.document_element().children("hint")) {
    Hint h;
    h.sX = n.attribute("sX").as_int();
    h.sY = n.attribute("sY").as_int();
    h.rotace = n.attribute("rotace").as_double();
    // A missing scale reads as 1, since 0 would shrink the arrow to nothing.
    h.scale = n.attribute("scale").as_double(1);
    h.event = n.child_value("event");
    std::string anim = n.attribute("anim").value();
    if (isInteger(anim)) {
      h.anim = std::stol(anim) != 0;
    } else {
      plat::trace("hints: anim \"" + anim + "\" of " + h.event + " is not an integer, read as 0");
    }
    out.push_back(std::move(h));
  }
  return true;
}

void HintManager::addSipku(const std::string& event) {
  auto it = std::find_if(_poleHints.begin(), _poleHints.end(), [&](const Hint& h) { return h.event == event; });
  if (it == _poleHints.end()) return;
  int index = static_cast<int>(it - _poleHints.begin());
  // Repeating the shown event changes nothing here: its arrow stays and is not built again.
  if (_sipka && index != _aktEventIndex) uklidSipku();
  if (!_sipka) show(*it);
  _aktEventIndex = index;
}

void HintManager::show(const Hint& h) {
  _sipka = std::make_shared<HintArrow>(h.anim);
  _sipka->setScaleX(h.scale);
  _sipka->setScaleY(h.scale);
  _sipka->setRotation(h.rotace);
  _sipka->setPosition(h.sX, h.sY);
  addChild(_sipka);
}

void HintManager::uklidSipku() {
  if (!_sipka) return;
  removeChild(_sipka);
  _sipka.reset();
}
