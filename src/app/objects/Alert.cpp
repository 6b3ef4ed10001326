#include "objects/Alert.h"

#include <vector>

#include "helpers/LayoutHelper.h"
#include "platform/display/Stage.h"
#include "utils/GlobalConsts.h"
#include "utils/SceneRegistry.h"
#include "utils/TextFormats.h"

Alert::Alert(const std::string& content, const std::string& title, int x, int y)
    : plat::Clip(LayoutHelper::definition("Alert")), _sX(x), _sY(y) {
  stop();
  _content = child<plat::TextField>("content_txt");
  _title = child<plat::TextField>("title_txt");
  _ok = child<plat::Clip>("ok_mc");
  // Plain text only: a message can carry outside text (a load error), never markup.
  if (_content) {
    _content->setDefaultTextFormat(
        TextFormats::getTextFormat(TextFormats::_ARIAL_REGULAR, 15, 0, TextFormats::_ALIGN_CENTER, false));
    _content->setText(content);
  }
  if (_title) _title->setText(title);
  if (_ok) {
    _ok->gotoAndStop(1);
    _ok->setMouseChildren(false);  // the button's parts are one target
  }
  _stageListeners += onStageEntry([this] { added(); });
  _stageListeners += onStageExit([this] { uklid(); });
}

Alert::~Alert() = default;

void Alert::added() {
  // The size is read on entry, when the texts are already set. On a stage 1000 wide a box 400 wide
  // lands at x 300. Since -1 means centring, it cannot serve as a real coordinate.
  setX(_sX != -1 ? _sX : (GlobalConsts::STAGE_WIDTH - width()) / 2);
  setY(_sY != -1 ? _sY : (GlobalConsts::STAGE_HEIGHT - height()) / 2);
  if (!_ok) return;
  _okListeners += _ok->on(plat::events::MOUSE_DOWN, [this](plat::Event&) { okDown(); });
  _okListeners += _ok->on(plat::events::MOUSE_OUT, [this](plat::Event&) { okOut(); });
  _okListeners += _ok->on(plat::events::MOUSE_UP, [this](plat::Event&) { okUp(); });
}

void Alert::uklid() {
  _okListeners.clear();
}

void Alert::okDown() {
  _ok->nextFrame();
}

void Alert::okOut() {
  _ok->prevFrame();
}

// A release over OK closes the box, wherever the press began.
void Alert::okUp() {
  _ok->prevFrame();
  // Leaving the stage runs uklid, which clears the listener now executing, and the parent may hold
  // the last reference. Nothing of the box may be used after this call.
  if (auto* p = parent()) p->removeChild(this);
}

namespace {
// The container creates the box for "showAlert" with {message, title}.
SceneRegistry::Registrar reg("Alert", [](const std::any& arg) -> plat::DisplayObjectPtr {
  std::vector<std::string> args;
  // The pointer form of any_cast yields null for another type instead of throwing, so a wrong
  // argument ends up as a box with an empty message.
  if (auto* list = std::any_cast<std::vector<std::string>>(&arg)) args = *list;
  if (args.empty()) args.emplace_back();
  // A single string keeps the default title, and entries after the second are ignored.
  return args.size() > 1 ? std::make_shared<Alert>(args[0], args[1]) : std::make_shared<Alert>(args[0]);
});
}  // namespace
