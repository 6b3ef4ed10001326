#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/display/Container.h"
#include "platform/display/SymbolDef.h"

namespace plat {

// A container with numbered frames (from 1), built from a layout symbol. A clip plays and loops
// unless stopped; reaching a stop frame stops it. Each frame change builds the new frame's
// timeline children at once: a child keeps its identity across the frames it stands on, children
// that leave the timeline are removed, and children added by code are left alone. The timeline
// writes a child's placement only where it changes between the old and the new frame, so code
// that moves or hides a child of a stopped clip keeps its change.
class Clip : public Container {
 public:
  Clip();  // one empty frame
  explicit Clip(std::shared_ptr<const SymbolDef> def);
  ~Clip() override;
  std::string className() const override;

  int currentFrame() const { return frame_; }
  int totalFrames() const;
  bool isPlaying() const { return playing_; }
  // The label of the current frame or of the nearest labelled frame before it ("" when none).
  std::string currentLabel() const;
  const std::shared_ptr<const SymbolDef>& symbol() const { return def_; }

  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  // Frames out of range are clamped; an unknown label is logged and ignored.
  void gotoAndStop(int frame);
  void gotoAndPlay(int frame);
  void gotoAndStop(const std::string& label);
  void gotoAndPlay(const std::string& label);
  void nextFrame();  // one frame on and stop (stays on the last)
  void prevFrame();  // one frame back and stop (stays on the first)
  // Makes ready, on worker threads, the pictures that the frame shows and the current frame does
  // not (read and rasterised at the scale they will be drawn at, from where the clip stands now), so
  // that going to it later costs the frame little.
  void prepareFrame(int frame);

  // A playing clip moves one frame (looping after the last); then its children advance.
  void advanceFrame() override;
  std::optional<std::pair<int, int>> frames() const override { return std::pair{frame_, totalFrames()}; }

 protected:
  void stageChanged(bool onStage) override;

 private:
  std::shared_ptr<const SymbolDef> def_;
  std::vector<DisplayObjectPtr> objs_;  // timeline object of each TimelineChild, or null
  int frame_ = 1;
  bool playing_ = true;
  // A clip that joined the view after the last frame ended has not been shown yet: it shows
  // its current frame once before its timeline moves.
  std::optional<std::uint64_t> joinedAfterFrame_;
  void enterFrame(int frame, bool initial = false);
  int labelFrame(const std::string& label) const;
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace plat
