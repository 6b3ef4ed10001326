#pragma once
#include <memory>
#include <vector>

#include "platform/display/Clip.h"
#include "platform/text/TextField.h"
#include "platform/time/Tween.h"

class AvatarLoader;

// One card of the players carousel: the name and avatar picture of one player slot, or a placeholder
// when the slot is empty, with the slot's delete button. It takes no pointer input itself: the
// carousel finds it and its delete button by hit tests and calls it.
class PlayersCard : public plat::Clip {
 public:
  static constexpr int MAX_KARET = 9;
  static constexpr double SIZE_TEXT = 30;
  // AVATAR_BOD: the avatar box, where the layout has the placeholder; the card's face stands 19
  // pixels into its 376-pixel place, so that the middle card is centred on the stage.
  static constexpr double AVATAR_X = 84, AVATAR_Y = 30;
  static constexpr double AVATAR_W = 207, AVATAR_H = 279;

  explicit PlayersCard(int player);
  ~PlayersCard() override;

  int playerProfileIndex() const { return _player; }

  int ID_stage = 0;        // place 0..8 in the carousel row
  bool hit_erase = false;  // set by the carousel's hit test

  // The x from which the carousel measures a drag; always a whole number (cut toward zero).
  int startX() const { return _startX; }
  void setStartX(double v);

  // Slides to x = cilX over `time` seconds counted in frames, or moves there at once (rychle).
  void posun(int cilX, double time = 0.2, bool rychle = false);
  // Stops every slide where it stands.
  void zastavPosun();
  bool slides() const;

  // Makes this slot the active player (an empty slot becomes a new player) and sends "avatarChosen".
  void zvolAvatar(plat::Event* e = nullptr);
  // Asks for the deletion of this slot's player: sends "avatarDelete".
  void vymazClick(plat::Event* e = nullptr);
  // Shows the card as empty.
  void erasePlayer();
  // Whether a point in the scene's logical pixels lies in the bounds of the delete button.
  bool hitTestErase(double sX, double sY) const;

  // For tests and the tree dump.
  const std::shared_ptr<AvatarLoader>& avatarView() const { return _aLoader; }
  const plat::TextFieldPtr& nameField() const { return _jmeno; }

 private:
  int _player;
  int _startX = 0;
  std::vector<int> _myAvatar;
  std::shared_ptr<AvatarLoader> _aLoader;
  plat::TextFieldPtr _jmeno;
  plat::DisplayObjectPtr _playerDefault, _erase;
  double _jmenoY = 0;  // the field's y in the layout
  std::vector<plat::Tween> _posuny;
  plat::Connections _stageListeners;

  void nastavJmeno(const std::string& text);
  void removeAvatar();
  void uklid();
};

using PlayersCardPtr = std::shared_ptr<PlayersCard>;
