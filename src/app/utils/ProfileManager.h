#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/Store.h"
#include "utils/Singleton.h"

// The player profiles: nine slots and the guest, each in a store of its own, and the current profile.
class ProfileManager : public Singleton<ProfileManager> {
 public:
  // What testExistingProfile finds in a slot.
  struct StoredProfile {
    std::string jmeno;
    std::vector<int> avatar;
  };

  static constexpr int GUEST = -1;
  static constexpr int POCET_SLOTU = 9;

  ProfileManager();

  // Creates the sample player when no slot holds a player. Runs once the word list has been read.
  void init();
  // Loads the profile of ProjectVars::aktProfile, creating it in an empty slot; the guest starts afresh.
  void nactiProfil();
  // Writes "jmeno" and "avatar" of the current profile. An empty name is not stored: the slot keeps
  // its stored name, or the default ("Player", "Guest"), which the profile in memory then takes.
  void ulozProfil();
  // Writes "slova", "kategorie", "speed" and "letters" of the current profile.
  void ulozNastaveni();
  // Clears the store of that slot (the guest's for -1). The profile in memory is unchanged, but when it
  // is the erased one it is not written again before the next nactiProfil.
  void vymazProfil(int id = GUEST);
  // The name and avatar stored in that slot, or nothing when it holds no player.
  std::optional<StoredProfile> testExistingProfile(int profileID) const;

  int pocetAvataru() const { return POCET_SLOTU; }

  // The current profile's fields; changes stay in memory until ulozProfil or ulozNastaveni.
  std::string jmeno;
  std::vector<int> avatar;     // three equal avatar indexes; [-1, -1, -1] for the guest
  int letters = 0;             // letter-case state index
  int speed = 0;               // speed state index
  std::vector<int> kategorie;  // flag per category number: 1 on, 0 off

  // The flag of that word (0 beyond the stored list).
  int getSlovo(int index) const;
  // Sets the flag of that word, lengthening the list when needed.
  void setSlovoIndex(int index, int val);
  // The enabled words of the enabled categories: lower categories first, list order within one.
  std::vector<int> getAktivniSlova() const;
  int pocetAktivnichKategorii() const;
  // The highest enabled category; 0 when none is.
  int nejvyssiKategorie() const;
  // true: every category on; false: only category 0 on.
  void setAllLevels(bool stav);
  int testPocetSlovKategorie(int kategorie) const;
  int testPocetSlovKategorie3Letters(int kategorie) const;

  // The slot of the profile in memory: -1 the guest, 0..8 a player, NONE before any is loaded.
  static constexpr int NONE = -2;
  int aktualniSlot() const { return _slot; }

  // "player1".."player9", or "default" for the guest.
  static std::string slotName(int slot);
  static std::string storeName(int slot);

 private:
  static bool validSlot(int slot) { return slot >= GUEST && slot < POCET_SLOTU; }
  static std::shared_ptr<plat::Store> openSlot(int slot);
  // A slot holds a player while any of its rows is stored, readable or not.
  static bool holdsPlayer(const plat::Store& s) { return s.holdsRows(); }
  // A fresh profile in memory: the given name and avatar, category 0 on, every word on.
  void novyProfil(const std::string& name, int avatarIndex);
  // A new profile's flags: category 0 on (one flag per category number of the list), every word on.
  static std::vector<int> noveKategorie();
  static std::vector<int> novaSlova();
  // Writes all six keys into a slot's store (the guest's cleared first) and flushes.
  static void zapis(int slot, const std::string& j, const std::vector<int>& a, const std::vector<int>& w,
                    const std::vector<int>& k, int sp, int l);
  // The same for the profile in memory, into the store of _slot.
  void zapisVse();
  void nactiUlozeny(const plat::Store& s);
  bool mohuZapsat(const char* what) const;

  std::vector<int> _slova;
  int _slot = NONE;
  bool _smazany = false;      // the profile in memory was erased from its store
  bool _cekaNaSlova = false;  // created before the word list was read: written when it arrives
};
