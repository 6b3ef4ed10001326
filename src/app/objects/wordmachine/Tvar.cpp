/*
 * Switches the parts of a face between asleep, waking, talking and an emotion by setting their
 * frames and visibility. Only the wake needs a frame listener, _step; leaving the stage cuts it
 * without an event and puts the face back to its start.
 */
#include "objects/wordmachine/Tvar.h"

#include "events/GameEvent.h"
#include "helpers/LayoutHelper.h"
#include "helpers/NumberHelper.h"
#include "platform/time/Runtime.h"

namespace {
// A part the layout lacks is added as an empty clip under its name, so the four members are never
// null.
plat::ClipPtr part(plat::Clip& face, const std::string& name) {
  auto c = face.child<plat::Clip>(name);
  if (!c) {
    c = std::make_shared<plat::Clip>();
    c->setName(name);
    face.addChild(c);
  }
  return c;
}
}  // namespace

Tvar::Tvar() : plat::Clip(LayoutHelper::definition(SYMBOL)) {
  stop();
  _probuzeni = part(*this, "probuzeni");
  _mluveni = part(*this, "mluveni");
  _emoceAno = part(*this, "emoceAno");
  _emoceNe = part(*this, "emoceNe");
  setMouseChildren(false);
  _stage += onStageExit([this] {
    _step.disconnect();
    inicModule();
  });
  inicModule();
}

Tvar::~Tvar() = default;

void Tvar::inicModule() {
  _emoceAno->gotoAndStop(1);
  _emoceAno->setVisible(false);
  _emoceNe->gotoAndStop(1);
  _emoceNe->setVisible(false);
  _probuzeni->gotoAndStop(1);
  _probuzeni->setVisible(true);
  _mluveni->gotoAndStop(1);
  _mluveni->setVisible(true);
}

void Tvar::probud() {
  inicModule();
  // A second call during a wake starts over, and only the finished run reports.
  _step.disconnect();
  _step = plat::rt().onFrame([this] { probouzeni(); });
}

void Tvar::probouzeni() {
  _probuzeni->nextFrame();
  if (_probuzeni->currentFrame() < _probuzeni->totalFrames()) return;
  // Disconnected before the dispatch, so a listener that calls probud again keeps its new step.
  _step.disconnect();
  GameEvent ev(GameEvent::MACHINE_WAKE);
  dispatch(ev);
}

// The frame of _probuzeni is left alone, so an awake face stays awake while it talks.
void Tvar::mluv(bool stav) {
  _emoceAno->gotoAndStop(1);
  _emoceAno->setVisible(false);
  _emoceNe->gotoAndStop(1);
  _emoceNe->setVisible(false);
  _probuzeni->setVisible(true);
  _mluveni->setVisible(true);
  if (stav)
    _mluveni->play();
  else
    _mluveni->gotoAndStop(1);
}

void Tvar::emoce(const plat::ClipPtr& show, const plat::ClipPtr& hide) {
  _probuzeni->setVisible(false);
  _mluveni->gotoAndStop(1);
  _mluveni->setVisible(false);
  hide->gotoAndStop(1);
  hide->setVisible(false);
  // Each frame holds one emotion, so a random frame varies the answer.
  show->gotoAndStop(NumberHelper::randomRange(1, show->totalFrames()));
  show->setVisible(true);
}

void Tvar::spravne() {
  emoce(_emoceAno, _emoceNe);
}

void Tvar::spatne() {
  emoce(_emoceNe, _emoceAno);
}
