#pragma once
#include <cairo.h>

#include "platform/core/Geometry.h"

namespace plat {

class BitmapData;

// Draws the picture through m (picture pixels to the user space of cr) OVER the
// target of cr at opacity alpha, sampled bilinearly with nothing outside the picture, within the
// clip of cr: what cairo_paint (or cairo_paint_with_alpha) of src as a bilinear source does, to a
// unit or two of rounding, for a small part of the cost when the picture is turned. Only the pixels
// its ink can reach are sampled.
//
// False, and nothing drawn, when the transform only moves and scales (cairo's own path is fast
// there), or when the operator, the target or the clip is not one it draws into (not OVER, not a
// 32-bit image, a clip that is not whole-pixel rectangles): the caller paints with cairo then.
bool paintTurned(cairo_t* cr, const BitmapData& picture, const cairo_matrix_t& m, double alpha);

// Copies a picture with no transparent pixel to the target of cr at m (picture pixels to user space,
// a move by whole pixels), within the clip: what painting it OVER there draws. False, and nothing
// drawn, for any other picture, transform, operator, target or clip.
bool copyOpaque(cairo_t* cr, const BitmapData& picture, const cairo_matrix_t& m);

// Whether filling the rectangle of the whole picture bd through d (picture pixels to device pixels)
// draws what painting it draws: its ink keeps clear of its edges by more than the smooth sampling of
// a device pixel that the edge crosses reaches in.
bool edgesClear(const BitmapData& bd, const Matrix& d);

}  // namespace plat
