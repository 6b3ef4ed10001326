#pragma once
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/SvgDocument.h"

namespace plat {

// A picture of a layout: an SVG document or a decoded bitmap shown in a box of the local space.
// An SVG is rasterised at the scale it is drawn at on the target (rounded up to a step) and the
// raster is kept for later frames; bitmaps are sampled smoothly when scaled.
class Picture : public DisplayObject {
 public:
  // box: where the picture lies in local space; an empty box means its own size at (box.x, box.y).
  explicit Picture(SvgDocumentPtr doc, Rect box = {});
  explicit Picture(BitmapDataPtr bitmap, Rect box = {});
  std::string className() const override { return "Picture"; }
  const SvgDocumentPtr& document() const { return doc_; }
  const BitmapDataPtr& bitmapData() const { return bitmap_; }

  Rect contentBounds() const override { return box_; }
  // An SVG is hit where it is drawn (not on its transparent parts); a bitmap on its box.
  bool hitContent(Point local) const override;
  void drawContent(cairo_t* cr) const override { paintContent(cr, 1, {}); }
  void paintContent(cairo_t* cr, double alpha, const PaintOptions& opt) const override;
  // The pixels its raster's ink can reach (less than its box where the picture is transparent round
  // its edges or corners, as a turned round picture is).
  Rect deviceInkBounds(const Matrix& m) const override;

  // Whether drawn opaque under the device transform m it copies its raster pixel for pixel (no scaling,
  // whole-pixel offset, the whole raster).
  bool copiesPixels(const Matrix& m) const;
  // Where, drawn opaque under m, it sets every pixel to an opaque one of its own: the device box of
  // a copy pixel for pixel of a raster that is opaque all over (else empty).
  Rect opaqueArea(const Matrix& m) const;

  // The raster scale used for a drawing scale: steps of 1/8 up to 4, then powers of two.
  static double rasterScale(double drawScale);
  // The raster scale of doc shown in box under the device transform m (0: nothing to draw).
  static double rasterScale(const SvgDocument& doc, const Rect& box, const Matrix& m);

 private:
  SvgDocumentPtr doc_;
  BitmapDataPtr bitmap_;
  Rect box_;
  // The raster drawn under the device transform m, and its pixels' size in local units.
  BitmapDataPtr raster(const Matrix& m, double& sx, double& sy) const;
};

using PicturePtr = std::shared_ptr<Picture>;

}  // namespace plat
