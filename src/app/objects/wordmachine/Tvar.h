#pragma once
#include <memory>
#include <string>

#include "platform/display/Clip.h"
#include "platform/core/EventDispatcher.h"

// The word machine's face, built on the layout symbol "Tvar": `probuzeni` (asleep on frame 1,
// awake on the last), the mouth `mluveni`, and the emotions `emoceAno` and `emoceNe` (one per
// frame). A wake steps `probuzeni` to its last frame and then sends "machineWake".
class Tvar : public plat::Clip {
 public:
  static inline const std::string SYMBOL = "Tvar";

  Tvar();
  ~Tvar() override;
  std::string className() const override { return "Tvar"; }

  void probud();
  void mluv(bool stav);
  void spravne();
  void spatne();

  bool waking() const { return _step.connected(); }
  const plat::ClipPtr& probuzeni() const { return _probuzeni; }
  const plat::ClipPtr& mluveni() const { return _mluveni; }
  const plat::ClipPtr& emoceAno() const { return _emoceAno; }
  const plat::ClipPtr& emoceNe() const { return _emoceNe; }

 private:
  plat::ClipPtr _probuzeni, _mluveni, _emoceAno, _emoceNe;
  plat::Connection _step;
  plat::Connections _stage;

  void inicModule();
  void probouzeni();
  void emoce(const plat::ClipPtr& show, const plat::ClipPtr& hide);
};
