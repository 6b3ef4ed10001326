#pragma once
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace plat {

// Shows a BitmapData at its pixel size from the local origin. Untransformed at whole pixels it is
// sampled by nearest pixel; transformed, smoothly (bilinear) when smoothing is on, else nearest.
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(BitmapDataPtr data = nullptr, bool smoothing = false);
  std::string className() const override { return "Bitmap"; }

  const BitmapDataPtr& bitmapData() const { return data_; }
  void setBitmapData(BitmapDataPtr d);
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool s);

  Rect contentBounds() const override;
  bool hitContent(Point local) const override;  // the picture's rectangle
  void drawContent(cairo_t* cr) const override { paintContent(cr, 1, {}); }
  void paintContent(cairo_t* cr, double alpha, const PaintOptions& opt) const override;

 protected:
  void stageChanged(bool onStage) override;

 private:
  BitmapDataPtr data_;
  bool smoothing_;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace plat
