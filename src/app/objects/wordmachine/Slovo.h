#pragma once
#include <memory>
#include <string>

#include "platform/display/Clip.h"
#include "platform/text/TextField.h"

namespace wordmachine {

// A found-word card of the word machine, built on the layout symbol "KartaSlova": shows "?" until
// the scene gives it the found word, shown by the letter-case rule.
class Slovo : public plat::Clip {
 public:
  static inline const std::string SYMBOL = "KartaSlova";
  static constexpr double TEXT_BAND_Y = 13, TEXT_BAND_H = 43;

  explicit Slovo(int ID);
  std::string className() const override { return "Slovo"; }

  void setSlovo(const std::string& text);
  const std::string& slovo() const { return _slovo; }
  int ID() const { return _ID; }
  const std::shared_ptr<plat::TextField>& textField() const { return _txt; }

 private:
  int _ID;
  std::string _slovo = "?";
  std::shared_ptr<plat::TextField> _txt;
};

}  // namespace wordmachine
