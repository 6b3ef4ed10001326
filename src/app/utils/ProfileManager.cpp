/*
 * Keeps one player profile in memory and each slot in a store of its own. nactiProfil() takes the
 * slot from ProjectVars::aktProfile and reads it or creates a new profile. Changes then stay in
 * memory until ulozProfil() writes the name and avatar, or ulozNastaveni() the words, categories,
 * speed and letters. Word and category flags need the word list, so a new profile chosen before it
 * has been read waits, marked by _cekaNaSlova, until init() completes and stores it.
 */
#include "utils/ProfileManager.h"

#include <algorithm>
#include <climits>

#include "platform/core/Trace.h"
#include "utils/ProjectVars.h"
#include "utils/SOManager.h"
#include "utils/WordsManager.h"

namespace {

constexpr int kSampleSlot = 4;
constexpr int kSampleAvatar = 19;
constexpr int kNewAvatar = 1;
constexpr int kMaxStateIndex = 2;  // speed and letters: three states

// A list of integers, or nothing when the value is not one.
std::optional<std::vector<int>> intList(const plat::Json& v) {
  if (!v.is_array()) return std::nullopt;
  std::vector<int> out;
  for (const plat::Json& e : v) {
    // One unsuitable element rejects the whole list, so a caller never gets a partly read one.
    if (!e.is_number_integer()) return std::nullopt;
    long long n = e.get<long long>();
    // A value above LLONG_MAX wraps in the conversion: 18446744073709551615 would arrive as -1 and
    // pass the range check below.
    if (e.is_number_unsigned() && e.get<unsigned long long>() > LLONG_MAX) return std::nullopt;
    if (n < INT_MIN || n > INT_MAX) return std::nullopt;
    out.push_back(static_cast<int>(n));
  }
  return out;
}

// Three parts are required. -1 is allowed because the guest's avatar is {-1, -1, -1}.
bool isAvatar(const std::vector<int>& a) {
  return a.size() == 3 && a[0] >= -1 && a[1] >= -1 && a[2] >= -1;
}

void logDefault(const plat::Store& s, const std::string& key, const plat::Json& v) {
  // The replace handler keeps dump() from throwing when the stored text is not valid UTF-8.
  plat::trace("ProfileManager: " + s.name() + "/" + key + " holds " +
              v.dump(-1, ' ', false, plat::Json::error_handler_t::replace) +
              ", not a valid value; it reads as the default");
}

// The stored name: a text that is not empty. Anything else reads as the default (logged; a value
// that could not be read at all was logged by the store).
std::optional<std::string> storedName(const plat::Store& s) {
  auto v = s.get("jmeno");
  if (v && v->is_string() && !v->get<std::string>().empty()) return v->get<std::string>();
  if (v) logDefault(s, "jmeno", *v);
  return std::nullopt;
}

}  // namespace

ProfileManager::ProfileManager() = default;

// Player names count from one: slot 0 is "player1" and slot 4 is "player5".
std::string ProfileManager::slotName(int slot) {
  return slot == GUEST ? "default" : "player" + std::to_string(slot + 1);
}

std::string ProfileManager::storeName(int slot) {
  return SOManager::getProjectName() + "_profile_" + slotName(slot);
}

std::shared_ptr<plat::Store> ProfileManager::openSlot(int slot) {
  return SOManager::openStore("_profile_" + slotName(slot));
}

// Only the first category starts switched on: five categories give {1, 0, 0, 0, 0}. The minimum
// size of one keeps k[0] valid when there are none.
std::vector<int> ProfileManager::noveKategorie() {
  std::vector<int> k(static_cast<std::size_t>(std::max(1, WordsManager::getInstance().rozsahKategorii())), 0);
  k[0] = 1;
  return k;
}

std::vector<int> ProfileManager::novaSlova() {
  return std::vector<int>(static_cast<std::size_t>(WordsManager::getInstance().pocetSlov()), 1);
}

// Changes memory only and leaves speed and letters alone; the caller sets those and stores the
// profile.
void ProfileManager::novyProfil(const std::string& name, int avatarIndex) {
  jmeno = name;
  avatar = {avatarIndex, avatarIndex, avatarIndex};
  kategorie = noveKategorie();
  _slova = novaSlova();
}

// Takes its values as arguments instead of reading the fields, so init() can store the sample
// player while another profile stays in memory.
void ProfileManager::zapis(int slot, const std::string& j, const std::vector<int>& a,
                           const std::vector<int>& w, const std::vector<int>& k, int sp, int l) {
  auto s = openSlot(slot);
  // The guest starts from an empty store, so no key of an earlier guest remains.
  if (slot == GUEST) s->clear();
  s->set("jmeno", j);
  s->set("avatar", a);
  s->set("slova", w);
  s->set("kategorie", k);
  s->set("speed", sp);
  s->set("letters", l);
  s->flush();
}

void ProfileManager::zapisVse() {
  zapis(_slot, jmeno, avatar, _slova, kategorie, speed, letters);
}

// Guards the two public saves. Without it, a save after vymazProfil() would bring the erased
// player back. zapisVse() does not ask, because its callers have just set up a complete profile.
bool ProfileManager::mohuZapsat(const char* what) const {
  const char* why = nullptr;
  if (_slot == NONE)
    why = "no profile is loaded";
  else if (_smazany)
    why = "the profile in memory was erased";
  else if (_cekaNaSlova)
    why = "the profile waits for the word list";
  if (!why) return true;
  plat::trace(std::string("ProfileManager: ") + what + " not written: " + why);
  return false;
}

void ProfileManager::init() {
  if (!WordsManager::getInstance().nacteno()) {
    plat::trace("ProfileManager: the word list has not been read; profiles not started");
    return;
  }
  if (_cekaNaSlova) {
    // Chosen before the word list arrived: it gets its flags now and is stored.
    kategorie = noveKategorie();
    _slova = novaSlova();
    _cekaNaSlova = false;
    // Written before the search below, so a waiting player's slot is already filled when the
    // search opens it.
    zapisVse();
  }
  // A single stored player is enough to do without the sample.
  for (int slot = 0; slot < POCET_SLOTU; ++slot)
    if (holdsPlayer(*openSlot(slot))) return;
  if (_slot != NONE) {
    // The guest was chosen before the word list arrived: the sample player is stored, the guest stays.
    zapis(kSampleSlot, "Dazu", {kSampleAvatar, kSampleAvatar, kSampleAvatar}, novaSlova(), noveKategorie(), 0,
          0);
    return;
  }
  // Set together with _slot, so that a later nactiProfil() reads this same slot.
  ProjectVars::aktProfile = kSampleSlot;
  _slot = kSampleSlot;
  _smazany = false;
  letters = 0;
  speed = 0;
  novyProfil("Dazu", kSampleAvatar);
  zapisVse();
}

void ProfileManager::nactiProfil() {
  const int slot = ProjectVars::aktProfile;
  // An invalid slot leaves the profile in memory, and its right to be saved, unchanged.
  if (!validSlot(slot)) {
    plat::trace("ProfileManager: no profile slot " + std::to_string(slot) + "; nothing loaded");
    return;
  }
  _slot = slot;
  // A fresh choice lifts the ban left by an erased profile. A profile that was still waiting for
  // the word list is given up without being stored.
  _smazany = false;
  _cekaNaSlova = false;
  auto s = openSlot(slot);
  // A stored guest is never read back; each choice of the guest begins a new one.
  if (slot != GUEST && holdsPlayer(*s)) {
    nactiUlozeny(*s);
    return;
  }
  if (slot == GUEST) {
    novyProfil("Guest", -1);  // letters and speed keep their values in memory
  } else {
    letters = 0;
    speed = 0;
    novyProfil("Player", kNewAvatar);
  }
  if (!WordsManager::getInstance().nacteno()) {
    // No flags can be set before the word list has been read: stored once it arrives.
    _cekaNaSlova = true;
    plat::trace("ProfileManager: " + slotName(slot) + " waits for the word list before it is stored");
    return;
  }
  zapisVse();
}

// Each field gets its default first and is replaced only by a valid stored value, so one damaged
// key does not cost the player the others.
void ProfileManager::nactiUlozeny(const plat::Store& s) {
  jmeno = storedName(s).value_or("Player");

  avatar = {kNewAvatar, kNewAvatar, kNewAvatar};
  if (auto a = s.get("avatar")) {
    auto list = intList(*a);
    if (list && isAvatar(*list))
      avatar = *list;
    else
      logDefault(s, "avatar", *a);
  }

  // The length is not compared with the word list. With 10 stored flags and 12 words, words 10 and
  // 11 read as 0 through getSlovo().
  _slova = novaSlova();
  if (auto w = s.get("slova")) {
    if (auto list = intList(*w))
      _slova = *list;
    else
      logDefault(s, "slova", *w);
  }

  kategorie = noveKategorie();
  if (auto k = s.get("kategorie")) {
    if (auto list = intList(*k))
      kategorie = *list;
    else
      logDefault(s, "kategorie", *k);
  }

  for (auto [key, field] : {std::pair<const char*, int*>{"speed", &speed}, {"letters", &letters}}) {
    *field = 0;
    auto x = s.get(key);
    if (!x) continue;
    // Valid indexes are 0 to 2; a stored 3 is logged and reads as 0.
    if (x->is_number_integer() && x->get<long long>() >= 0 && x->get<long long>() <= kMaxStateIndex)
      *field = x->get<int>();
    else
      logDefault(s, key, *x);
  }
}

void ProfileManager::ulozProfil() {
  // Checked before the store is opened or the name is repaired, so a refused save changes nothing.
  if (!mohuZapsat("ulozProfil")) return;
  auto s = openSlot(_slot);
  if (jmeno.empty()) {
    // A name is never stored empty: the slot keeps the name it had, or gets the default.
    jmeno = (_slot == GUEST ? std::nullopt : storedName(*s)).value_or(_slot == GUEST ? "Guest" : "Player");
    plat::trace("ProfileManager: an empty name is not stored; " + slotName(_slot) + " keeps the name " + jmeno);
  }
  s->set("jmeno", jmeno);
  s->set("avatar", avatar);
  s->flush();
}

void ProfileManager::ulozNastaveni() {
  if (!mohuZapsat("ulozNastaveni")) return;
  auto s = openSlot(_slot);
  s->set("slova", _slova);
  s->set("kategorie", kategorie);
  s->set("speed", speed);
  s->set("letters", letters);
  s->flush();
}

void ProfileManager::vymazProfil(int id) {
  if (!validSlot(id)) {
    plat::trace("ProfileManager: no profile slot " + std::to_string(id) + "; nothing erased");
    return;
  }
  auto s = openSlot(id);
  s->clear();
  s->flush();
  // The fields in memory stay readable but can no longer be saved. The waiting mark must go too,
  // or init() would store the erased profile again.
  if (id == _slot) {
    _smazany = true;
    _cekaNaSlova = false;
  }
}

// Looks into a slot without loading it: the profile in memory and the current slot stay as they
// are. An empty slot gives no value, while unusable fields of a stored player read as defaults.
std::optional<ProfileManager::StoredProfile> ProfileManager::testExistingProfile(int profileID) const {
  if (!validSlot(profileID)) {
    plat::trace("ProfileManager: no profile slot " + std::to_string(profileID));
    return std::nullopt;
  }
  auto s = openSlot(profileID);
  if (!holdsPlayer(*s)) return std::nullopt;
  StoredProfile p{storedName(*s).value_or("Player"), {kNewAvatar, kNewAvatar, kNewAvatar}};
  if (auto a = s->get("avatar")) {
    auto list = intList(*a);
    if (list && isAvatar(*list))
      p.avatar = *list;
    else
      logDefault(*s, "avatar", *a);
  }
  return p;
}

int ProfileManager::getSlovo(int index) const {
  // A missing flag counts as switched off, which covers lists shorter than the word list.
  if (index < 0 || index >= static_cast<int>(_slova.size())) return 0;
  return _slova[static_cast<std::size_t>(index)];
}

void ProfileManager::setSlovoIndex(int index, int val) {
  if (index < 0) return;
  // The larger of the two sizes, so flags already held stay reachable even when the word list is
  // shorter or has not been read.
  const int limit = std::max(WordsManager::getInstance().pocetSlov(), static_cast<int>(_slova.size()));
  if (index >= limit) {
    plat::trace("ProfileManager: no word " + std::to_string(index));
    return;
  }
  // The gap is filled with 0, the value getSlovo() already gave for it: setting word 11 in a list
  // of 10 makes 12 flags, with word 10 off.
  if (index >= static_cast<int>(_slova.size())) _slova.resize(static_cast<std::size_t>(index) + 1, 0);
  _slova[static_cast<std::size_t>(index)] = val;
}

// A word needs both its category's flag and its own flag at exactly 1. The result follows the
// category order, not the word index.
std::vector<int> ProfileManager::getAktivniSlova() const {
  const WordsManager& wm = WordsManager::getInstance();
  std::vector<int> out;
  for (std::size_t k = 0; k < kategorie.size(); ++k) {
    if (kategorie[k] != 1) continue;
    for (int i : wm.getWordsAtLevel(static_cast<int>(k)))
      if (getSlovo(i) == 1) out.push_back(i);
  }
  return out;
}

int ProfileManager::pocetAktivnichKategorii() const {
  int n = 0;
  for (int f : kategorie)
    if (f == 1) ++n;
  return n;
}

// For {1, 0, 1, 0} the result is 2. It is 0 both when only the first category is on and when none
// is.
int ProfileManager::nejvyssiKategorie() const {
  int best = 0;
  for (std::size_t k = 0; k < kategorie.size(); ++k)
    if (kategorie[k] == 1) best = static_cast<int>(k);
  return best;
}

void ProfileManager::setAllLevels(bool stav) {
  kategorie.assign(static_cast<std::size_t>(std::max(1, WordsManager::getInstance().rozsahKategorii())),
                   stav ? 1 : 0);
  // The first category stays on even when all are switched off, so one is always left to play. The
  // change lasts only in memory until ulozNastaveni().
  kategorie[0] = 1;
}

// Counts the words switched on in category k whether or not the category itself is chosen.
int ProfileManager::testPocetSlovKategorie(int k) const {
  int n = 0;
  for (int i : WordsManager::getInstance().getWordsAtLevel(k))
    if (getSlovo(i) == 1) ++n;
  return n;
}

int ProfileManager::testPocetSlovKategorie3Letters(int k) const {
  int n = 0;
  // The same count, limited to the level's list of three-letter words.
  for (int i : WordsManager::getInstance().getWords3LettersAtLevel(k))
    if (getSlovo(i) == 1) ++n;
  return n;
}
