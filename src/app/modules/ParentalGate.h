#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Clip.h"
#include "platform/core/EventDispatcher.h"

// The overlay between a child and a link that leaves the app: an addition question with four
// answers; the first tap decides and is reported as GameEvent "parentalEnd" with true (the right
// answer) or false (a wrong answer, or anywhere beside the answers). It holds the link and opens
// nothing itself. A dim backdrop under the panel covers the whole stage and takes every tap. Without
// its layout (logged) it reports false as soon as it is on the stage.
class ParentalGate : public plat::Clip {
 public:
  explicit ParentalGate(std::optional<std::string> link = std::nullopt);
  ~ParentalGate() override;

  const std::optional<std::string>& urlReq() const { return _urlReq; }
  int num1() const { return _num1; }
  int num2() const { return _num2; }
  const std::vector<int>& results() const { return _results; }

 private:
  std::optional<std::string> _urlReq;
  int _num1 = 0;
  int _num2 = 0;
  std::vector<int> _results;
  bool _klikOK = false;
  bool _answered = false;
  bool _maVzhled = false;  // its layout was found

  plat::Connection _zavri;  // closing a gate that has no layout

  plat::Connection _addedListener, _removedListener, _clickListener;

  void inicPriklad();
  void added();
  void uklid();
  void clicked(plat::Event& e);
  void vyhodnoceni(int index);
  // Reports the answer (false unless a right one was tapped), once.
  void odpovez();
};
