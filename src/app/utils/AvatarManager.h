#pragma once
#include <memory>
#include <string>
#include <vector>

#include "helpers/XmlListFile.h"
#include "utils/Singleton.h"

// The avatar catalogue: the avatar list "xml/avatars.xml", read once at start-up, by avatar index.
class AvatarManager : public Singleton<AvatarManager> {
 public:
  struct Avatar {
    int typ = -1;        // its group; -1 when not a valid number (or for an index outside the list)
    std::string soubor;  // base name of its picture
  };

  AvatarManager();

  // Starts reading the avatar list.
  void init();
  // Fills the list from the text of an avatar list. False (logged, the list left empty) when it does
  // not parse or holds no avatar.
  bool nactiXML(const std::string& text);

  bool nacteno() const { return _nacteno; }
  // The entry at that index; {-1, ""} outside the list.
  Avatar getAvatarByIndex(int index) const;
  // The indexes of the avatars of that group, in list order.
  std::vector<int> getAvatarsIndexesByType(int typ) const;
  // The number of distinct groups.
  int pocetTypu() const { return _pocetTypu; }
  int pocetAvataru() const { return static_cast<int>(_avatary.size()); }

  static inline const std::string AVATARS_FILE = "avatars.xml";

 private:
  std::vector<Avatar> _avatary;
  int _pocetTypu = 0;
  bool _nacteno = false;
  XmlListFile _file{AVATARS_FILE};
};
