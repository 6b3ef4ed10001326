/*
 * Fills the three rows of the layout in two passes. inicModule puts every row into its empty state
 * and looks up the fields by name; nactiRekordy then overwrites the rows that have a record, so it
 * has to run second. The records are read once, in the constructor, and a table already built does
 * not follow later changes.
 */
#include "objects/records/RecordTable.h"

#include "helpers/LayoutHelper.h"
#include "helpers/StringHelper.h"
#include "objects/avatar/AvatarLoader.h"
#include "utils/RecordsManager.h"
#include "utils/TextFormats.h"

RecordTable::RecordTable(int kategorie, int hra)
    : plat::Clip(LayoutHelper::definition("RecordTable")), _kategorie(kategorie), _hra(hra) {
  setClassName("RecordTable");
  inicModule();
  nactiRekordy();
}

RecordTable::~RecordTable() = default;

void RecordTable::inicModule() {
  const auto name =
      TextFormats::getTextFormat(TextFormats::_ARIAL_REGULAR, 29, 0x000000, TextFormats::_ALIGN_LEFT);
  const auto score =
      TextFormats::getTextFormat(TextFormats::_ARIAL_BOLD, 29, 0x000000, TextFormats::_ALIGN_CENTER, true);
  for (auto& c : children()) {
    const std::string& n = c->name();
    if (StringHelper::hasPart(n, "avatar")) {
      // The last frame serves as the picture of an empty row.
      if (auto clip = std::dynamic_pointer_cast<plat::Clip>(c)) clip->gotoAndStop(clip->totalFrames());
    } else if (StringHelper::hasPart(n, "jmeno")) {
      if (auto t = std::dynamic_pointer_cast<plat::TextField>(c)) {
        t->setDefaultTextFormat(name);
        t->setText("---");
      }
    } else if (StringHelper::hasPart(n, "score")) {
      if (auto t = std::dynamic_pointer_cast<plat::TextField>(c)) {
        t->setDefaultTextFormat(score);
        t->setText("0");
      }
    }
  }
  for (int i = 0; i < 3; ++i) {
    const std::string d = std::to_string(i);
    // A part the layout lacks stays null, which is why nactiRekordy tests each one before use.
    _avatary[i] = child<plat::Clip>("avatar" + d);
    _jmena[i] = child<plat::TextField>("jmeno" + d);
    _skore[i] = child<plat::TextField>("score" + d);
  }
  _title = child<plat::TextField>("hra_txt");
  if (_title) {
    _title->setDefaultTextFormat(
        TextFormats::getTextFormat(TextFormats::_BORIS, 25, 0x000000, TextFormats::_ALIGN_LEFT));
    if (_hra >= 0 && _hra < static_cast<int>(POLE_NAZVU.size()))
      _title->setText(StringHelper::upperAll(POLE_NAZVU[static_cast<std::size_t>(_hra)]));
  }
}

void RecordTable::nactiRekordy() {
  const auto rows = RecordsManager::getInstance().getRecordTable(_kategorie, _hra);
  // With two records, row 2 keeps "---", "0" and its placeholder.
  for (int i = 0; i < 3 && i < static_cast<int>(rows.size()); ++i) {
    const auto& row = rows[static_cast<std::size_t>(i)];
    // An empty list or a leading -1 means no picture: the placeholder stays, but name and score
    // are still written.
    if (!row.avatar.empty() && row.avatar[0] != -1) {
      auto& ph = _avatary[i];
      double x = 0, y = 0;
      if (ph) {
        // The placeholder's position is taken as its middle and the picture's as its top left
        // corner: x = 50 with width 40 gives 30. Without a placeholder the picture goes to 0, 0.
        x = ph->x() - ph->width() / 2;
        y = ph->y() - ph->height() / 2;
        ph->setVisible(false);
      }
      _aLoaders[i] = std::make_shared<AvatarLoader>(row.avatar, plat::Rect{0, 0, AVATAR_W, AVATAR_H});
      _aLoaders[i]->setPosition(x, y);
      addChild(_aLoaders[i]);
    }
    if (_jmena[i]) {
      _jmena[i]->setText(row.jmeno);
      // A long name shrinks to its field instead of running into the score.
      TextFormats::upravVelikostPisma(*_jmena[i], _jmena[i]->width());
      TextFormats::fitBoxHeight(*_jmena[i]);
    }
    if (_skore[i]) _skore[i]->setText(std::to_string(row.score));
  }
}
