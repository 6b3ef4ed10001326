#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Clip.h"
#include "platform/text/TextField.h"

class AvatarLoader;

// The three rows of one game's record table in one category: avatar picture, name and score.
class RecordTable : public plat::Clip {
 public:
  static constexpr int MEZERA = 30;  // gap between the stacked tables of a card
  // Titles of the games 0..4; their count is the number of tables on a card and of games reset.
  static inline const std::vector<std::string> POLE_NAZVU = {"bingo", "spelling", "w. machine", "memory g.",
                                                             "gears"};
  static constexpr double AVATAR_W = 45, AVATAR_H = 60;

  RecordTable(int kategorie, int hra);
  ~RecordTable() override;

  int kategorie() const { return _kategorie; }
  int hra() const { return _hra; }

  // For tests.
  const plat::TextFieldPtr& title() const { return _title; }
  const plat::TextFieldPtr& nameField(int row) const { return _jmena.at(row); }
  const plat::TextFieldPtr& scoreField(int row) const { return _skore.at(row); }
  const plat::ClipPtr& placeholder(int row) const { return _avatary.at(row); }
  const std::shared_ptr<AvatarLoader>& avatarView(int row) const { return _aLoaders.at(row); }

 private:
  int _kategorie, _hra;
  plat::TextFieldPtr _title;
  std::array<plat::ClipPtr, 3> _avatary;
  std::array<plat::TextFieldPtr, 3> _jmena, _skore;
  std::array<std::shared_ptr<AvatarLoader>, 3> _aLoaders;

  void inicModule();
  void nactiRekordy();
};

using RecordTablePtr = std::shared_ptr<RecordTable>;
