#pragma once
// Our Matrix and cairo's, one from the other (the same six numbers in the same order).
#include <cairo.h>

#include "platform/core/Geometry.h"

namespace plat {

inline Matrix fromCairo(const cairo_matrix_t& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }

inline cairo_matrix_t toCairo(const Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

// The context's current transform, user space to device pixels.
inline Matrix currentMatrix(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  return fromCairo(m);
}

}  // namespace plat
