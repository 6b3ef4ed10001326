#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/text/TextField.h"
#include "scenes/Scene.h"

class AvatarLoader;

// The avatar editor ("AvatarEdit" and "AvatarEdit_TV"): the active player's name is typed
// and the avatar picture picked from the three groups of the catalogue, with group tabs and paging
// arrows; a spider plays when tapped. Start saves and opens the game selection; back saves and
// returns to the players carousel.
class AvatarEdit : public Scene {
 public:
  static inline const std::string DIR = "avatar/";
  static constexpr double SIZE_TEXT = 30;
  static constexpr int MAX_CHARS = 10;
  static inline const std::string RESTRICT = "A-Za-z0-9 ";
  static constexpr double BOX_W = 319, BOX_H = 429;

  struct Values {
    plat::Point avatarBod;  // where the avatar picture stands
  };
  static const Table<Values> TABLE;

  explicit AvatarEdit(const Layout<Values>& layout);
  ~AvatarEdit() override;

  // The start action: saves the player and opens the game selection.
  void okUp(plat::Event* e = nullptr);

  // For tests and the tree dump.
  const std::vector<int>& myAvatar() const { return _myAvatar; }
  int aktGroup() const { return _aktGroup; }
  // The first and last index of each group.
  const std::vector<std::pair<int, int>>& avatarHranice() const { return _avatarHranice; }
  const std::shared_ptr<AvatarLoader>& avatarView() const { return _aLoader; }
  const plat::TextFieldPtr& nameField() const { return _jmeno; }

 protected:
  void entered() override;
  void leaving() override;
  void goBack() override;

 private:
  plat::Point _avatarBod;
  std::vector<int> _myAvatar;
  int _aktGroup = 0;
  std::vector<std::pair<int, int>> _avatarHranice;
  std::vector<std::vector<int>> _skupiny;  // each group's indexes, in catalogue order
  std::shared_ptr<AvatarLoader> _aLoader;
  plat::TextFieldPtr _jmeno;
  std::vector<plat::ClipPtr> _tabs;
  std::vector<plat::DisplayObjectPtr> _dale, _zpet;
  plat::DisplayObjectPtr _start;
  plat::ClipPtr _pavouk;

  plat::Connections& _listeners = life().slot<plat::Connections>();

  void stavListeneru(bool on);

  void spocitejHranice();
  int prvniIndex(int group) const;
  void vyberSkupinu(int group);
  void nahradBitmapy();

  void jmenoZmeneno();
  void tabClick(int n);
  void listuj(int smer);
  void pavoukClick();
  void startDown();
  void uloz();
};
