#include "modules/ParentalGate.h"

#include <algorithm>

#include "events/GameEvent.h"
#include "helpers/ArrayHelper.h"
#include "helpers/LayoutHelper.h"
#include "helpers/NumberHelper.h"
#include "platform/display/Layouts.h"
#include "platform/display/Shape.h"
#include "platform/text/TextField.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalConsts.h"
#include "utils/ProjectVars.h"
#include "utils/SceneRegistry.h"
#include "utils/TextFormats.h"

namespace {
const char* kSymbol = "ParentalGate";
constexpr int kLowest = 10, kHighest = 17;  // every answer lies in this range
constexpr std::uint32_t kBackdrop = 0x2B2340;


void setText(const plat::TextFieldPtr& field, const std::string& text, double size, std::uint32_t color) {
  if (!field) return;
  plat::TextFormat f = TextFormats::getTextFormat(TextFormats::_JUNEGULL, size, color);
  field->setDefaultTextFormat(field->defaultTextFormat().merged(f));
  field->setText(text);
  field->setTextFormat(f);
}

const SceneRegistry::Registrar reg("ParentalGate", [](const std::any& arg) -> plat::DisplayObjectPtr {
  std::optional<std::string> link;
  if (auto* l = std::any_cast<std::optional<std::string>>(&arg)) {
    link = *l;
  } else if (auto* s = std::any_cast<std::string>(&arg)) {
    link = *s;
  }
  return std::make_shared<ParentalGate>(link);
});
}  // namespace

ParentalGate::ParentalGate(std::optional<std::string> link)
    : plat::Clip(LayoutHelper::definition(kSymbol)), _urlReq(std::move(link)) {
  _maVzhled = plat::Layouts::has(kSymbol);
  setClassName(kSymbol);
  gotoAndStop(1);
  // The backdrop reaches well past the stage in both layouts, so no tap gets past the gate.
  auto backdrop = std::make_shared<plat::Shape>();
  backdrop->setName("backdrop");
  backdrop->beginFill(kBackdrop, 0.6);
  backdrop->drawRect(-1024, -1024, 1280 + 2048, 800 + 2048);
  backdrop->endFill();
  addChildAt(backdrop, 0);
  if (ProjectVars::tvLayout()) setX(x() - GlobalConsts::WIDESCREEN_DELTA);
  inicPriklad();
  _addedListener = onStageEntry([this] { added(); });
  _removedListener = onStageExit([this] { uklid(); });
}

ParentalGate::~ParentalGate() = default;

void ParentalGate::inicPriklad() {
  _num1 = NumberHelper::randomRange(10, 13);
  _num2 = NumberHelper::randomRange(1, 3);
  _results = {_num1 + _num2};
  // Three wrong answers, each drawn evenly from the values of the range not yet taken.
  for (int i = 0; i < 3; ++i) {
    std::vector<int> free;
    for (int v = kLowest; v <= kHighest; ++v)
      if (!ArrayHelper::obsahujePrvek(_results, v)) free.push_back(v);
    _results.push_back(free[static_cast<std::size_t>(NumberHelper::randomRange(0, int(free.size()) - 1))]);
  }
  // Always shuffled: the right answer is on every button equally often.
  _results = ArrayHelper::shuffle(_results);
}

void ParentalGate::added() {
  if (!_maVzhled) {
    // Without its layout there is no question to answer: the gate closes unanswered on the next turn.
    _zavri = plat::rt().post([this] { odpovez(); });
    return;
  }
  setText(child<plat::TextField>("priklad"), std::to_string(_num1) + " + " + std::to_string(_num2) + " =", 49,
          0x00B1FF);
  for (int i = 0; i < 4; ++i) {
    auto answer = child<plat::Container>("vysl" + std::to_string(i));
    if (answer)
      setText(answer->child<plat::TextField>("vysledek"), std::to_string(_results[std::size_t(i)]), 42,
              0xFFFFFF);
  }
  // Every tap anywhere on the gate arrives at the gate itself.
  setMouseChildren(false);
  _clickListener = on(plat::events::CLICK, [this](plat::Event& e) { clicked(e); });
}

void ParentalGate::uklid() {
  _clickListener.disconnect();
  _zavri.disconnect();
}

void ParentalGate::clicked(plat::Event& e) {
  e.stopPropagation();
  if (_answered) return;  // one tap decides
  if (auto* p = dynamic_cast<plat::PointerEvent*>(&e)) {
    // The tap and the answers' boxes, both in the gate's own space, whatever the screen's stretch.
    plat::Point at = globalToLocal({p->stageX, p->stageY});
    for (int i = 0; i < 4; ++i) {
      auto answer = getChildByName("vysl" + std::to_string(i));
      if (!answer || !answer->visible()) continue;
      if (answer->getBounds(this).contains(at.x, at.y)) {
        vyhodnoceni(i);
        break;
      }
    }
  }
  odpovez();
}

void ParentalGate::odpovez() {
  if (_answered) return;
  _answered = true;
  _clickListener.disconnect();
  GameEvent ev(GameEvent::PARENTAL_END, _klikOK);
  dispatch(ev);
}

void ParentalGate::vyhodnoceni(int index) {
  _klikOK = _results[std::size_t(index)] == _num1 + _num2;
}
