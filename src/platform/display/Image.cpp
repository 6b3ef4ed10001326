/*
 * Decodes PNG, JPEG and SVG data into BitmapData pictures and reports failures as text in
 * ImageResult. decodeImage picks the PNG or JPEG decoder by the leading bytes, while SVG goes
 * through SvgDocument and is rendered at a given scale. Both bitmap decoders check the size before
 * creating the surface, then let the library write rows straight into its memory. Errors inside
 * libpng and libjpeg come back by longjmp to the setjmp in the decoder, so state needed afterwards
 * is kept in a struct that the library's callbacks can reach.
 */
#include "platform/display/Image.h"

#include <cairo.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/display/SvgDocument.h"

namespace plat {

// Returns an empty string when the size is acceptable. The negated test also rejects NaN, and
// working in double keeps the product of two large sides from overflowing.
std::string checkImageSize(double w, double h) {
  if (!(w >= 1 && h >= 1)) return "picture has no pixels";
  if (w > kMaxImageSide || h > kMaxImageSide)
    return "picture too large: " + std::to_string(long(w)) + "x" + std::to_string(long(h)) + " (at most " +
           std::to_string(kMaxImageSide) + " pixels a side)";
  // Four bytes per pixel: 4096 by 4096 takes 67108864 bytes, or 64 MiB.
  if (w * h * 4 > double(kMaxImageBytes))
    return "picture too large: " + std::to_string(long(w)) + "x" + std::to_string(long(h)) + " (at most " +
           std::to_string(kMaxImageBytes >> 20) + " MiB decoded)";
  return {};
}

namespace {

ImageResult fail(std::string e) {
  return {nullptr, std::move(e)};
}

bool readFile(const std::string& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream ss;
  ss << f.rdbuf();
  out = ss.str();
  // An empty file still counts as read; decodeImage then turns it down as an unknown format.
  return !f.bad();
}

// ---- PNG ----
// Everything that must survive a longjmp lives here, reached through memory.
struct PngReader {
  // Borrowed, so the string must outlive the decoding.
  const std::string* bytes;
  size_t pos = 0;
  std::string error;
  std::shared_ptr<BitmapData> bd;
  std::vector<png_bytep> rows;
};

// libpng asks for exactly n bytes. png_error does not return, so the copy runs only when all of
// them are there.
void pngRead(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
  if (r->pos + n > r->bytes->size()) png_error(png, "truncated data");
  std::memcpy(out, r->bytes->data() + r->pos, n);
  r->pos += n;
}

// libpng requires that an error handler never returns. The message is copied first, because
// decodePng reads it after the jump.
void pngError(png_structp png, png_const_charp msg) {
  static_cast<PngReader*>(png_get_error_ptr(png))->error = msg;
  png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

// 24 bytes cover the signature (8), the chunk length (4), the chunk type at 12, the width at 16
// and the height at 20.
ImageResult decodePng(const std::string& bytes) {
  // The size comes from the header chunk, checked before libpng reads anything else.
  if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return fail("PNG: no header");
  // PNG numbers are big-endian: 00 00 01 00 is 256. The casts to unsigned char stop bytes above
  // 0x7F from being sign-extended.
  auto be32 = [&](size_t at) {
    return std::uint32_t((unsigned char)bytes[at]) << 24 | std::uint32_t((unsigned char)bytes[at + 1]) << 16 |
           std::uint32_t((unsigned char)bytes[at + 2]) << 8 | std::uint32_t((unsigned char)bytes[at + 3]);
  };
  if (auto e = checkImageSize(be32(16), be32(20)); !e.empty()) return fail("PNG: " + e);
  PngReader rd{&bytes, 0, {}, {}, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &rd, pngError, pngWarning);
  if (!png) return fail("PNG: out of memory");
  png_infop info = png_create_info_struct(png);
  auto& bd = rd.bd;
  auto& rows = rd.rows;
  // Must be set before the first read. Any later png_error resumes here with a non-zero result;
  // the picture and row list are released with rd.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("PNG: " + (rd.error.empty() ? std::string("bad data") : rd.error));
  }
  png_set_read_fn(png, &rd, pngRead);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (auto e = checkImageSize(w, h); !e.empty()) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("PNG: " + e);
  }
  // Everything to 8-bit B, G, R, A in memory (the byte order of a little-endian ARGB32 word).
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  // Adds an opaque alpha byte only where the picture has no alpha of its own, so each pixel ends
  // up four bytes wide.
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Applies the conversions requested above, so they must all come before it.
  png_read_update_info(png, info);
  bd = std::make_shared<BitmapData>(int(w), int(h), true);
  if (!bd->surface()) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("PNG: out of memory");
  }
  // cairo requires a flush before its pixels are touched directly and mark_dirty afterwards.
  cairo_surface_flush(bd->surface());
  unsigned char* data = cairo_image_surface_get_data(bd->surface());
  int stride = cairo_image_surface_get_stride(bd->surface());
  rows.resize(h);
  // Rows are found by cairo's stride, not by width times four.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = data + size_t(y) * stride;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  // Straight alpha to cairo's premultiplied form.
  for (png_uint_32 y = 0; y < h; ++y) {
    unsigned char* p = rows[y];
    for (png_uint_32 x = 0; x < w; ++x, p += 4) {
      unsigned a = p[3];
      if (a == 255) continue;
      // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. At alpha
      // 0 the colour becomes 0, as the premultiplied form needs.
      p[0] = (unsigned char)((p[0] * a + 127) / 255);
      p[1] = (unsigned char)((p[1] * a + 127) / 255);
      p[2] = (unsigned char)((p[2] * a + 127) / 255);
    }
  }
  cairo_surface_mark_dirty(bd->surface());
  return {bd, {}};
}

// ---- JPEG ----
struct JpegError {
  // Must stay the first member: the callbacks cast the jpeg_error_mgr pointer back to JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  std::shared_ptr<BitmapData> bd;  // survives a longjmp (in memory)
};

// error_exit must not return to libjpeg, so the text is formatted into the struct and control
// jumps to decodeJpeg.
void jpegExit(j_common_ptr c) {
  auto* e = reinterpret_cast<JpegError*>(c->err);
  (*c->err->format_message)(c, e->message);
  std::longjmp(e->jump, 1);
}
// Drops the messages libjpeg would print to stderr; data it can recover from still yields a
// picture.
void jpegMessage(j_common_ptr) {}

// Called as the decoder reads on: ends the decoding once it has started more scans than allowed.
void jpegProgress(j_common_ptr c) {
  auto* d = reinterpret_cast<j_decompress_ptr>(c);
  // A progressive file can hold many scans, each costing a pass over the picture, so this bounds
  // the work that the size check cannot. A count equal to the limit is still allowed.
  if (d->input_scan_number <= kMaxJpegScans) return;
  auto* e = reinterpret_cast<JpegError*>(c->err);
  std::snprintf(e->message, sizeof e->message, "more than %d scans", kMaxJpegScans);
  std::longjmp(e->jump, 1);
}

ImageResult decodeJpeg(const std::string& bytes) {
  jpeg_decompress_struct cinfo;
  JpegError err{};
  jpeg_progress_mgr progress{};
  progress.progress_monitor = jpegProgress;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegExit;
  err.mgr.output_message = jpegMessage;
  auto& bd = err.bd;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return fail(std::string("JPEG: ") + err.message);
  }
  jpeg_create_decompress(&cinfo);
  // jpeg_create_decompress clears the struct but keeps err, so err is set before it and progress
  // after it.
  cinfo.progress = &progress;
  // Reads from bytes in place, without a copy.
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), (unsigned long)bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  if (auto e = checkImageSize(cinfo.image_width, cinfo.image_height); !e.empty()) {
    jpeg_destroy_decompress(&cinfo);
    return fail("JPEG: " + e);
  }
  // libjpeg has no conversion from these to RGB, so they are refused with a clear message.
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
    jpeg_destroy_decompress(&cinfo);
    return fail("JPEG: CMYK pictures are not supported");
  }
  // Must come after jpeg_read_header, which sets the default, and before jpeg_start_decompress,
  // which fixes it. Alpha is 0xFF throughout, so no premultiplying pass follows.
  cinfo.out_color_space = JCS_EXT_BGRA;  // the memory order of an opaque ARGB32 word
  jpeg_start_decompress(&cinfo);
  bd = std::make_shared<BitmapData>(int(cinfo.output_width), int(cinfo.output_height), true);
  if (!bd->surface()) {
    jpeg_destroy_decompress(&cinfo);
    return fail("JPEG: out of memory");
  }
  cairo_surface_flush(bd->surface());
  unsigned char* data = cairo_image_surface_get_data(bd->surface());
  int stride = cairo_image_surface_get_stride(bd->surface());
  // jpeg_read_scanlines advances output_scanline, which both selects the next row and ends the
  // loop.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = data + size_t(cinfo.output_scanline) * stride;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  cairo_surface_mark_dirty(bd->surface());
  return {bd, {}};
}

}  // namespace

// Goes by content, never by file name. The length tests come first so that short input is not read
// past its end.
ImageResult decodeImage(const std::string& bytes) {
  static const unsigned char pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngSig, 8) == 0) return decodePng(bytes);
  if (bytes.size() >= 3 && (unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xD8 &&
      (unsigned char)bytes[2] == 0xFF)
    return decodeJpeg(bytes);
  return fail("not a PNG or JPEG picture");
}

ImageResult loadImageFile(const std::string& path) {
  std::string bytes;
  if (!readFile(path, bytes)) return fail(path + ": cannot read file");
  auto r = decodeImage(bytes);
  // Puts the path in front, as in "a.png: PNG: truncated data".
  if (!r) r.error = path + ": " + r.error;
  return r;
}

ImageResult decodeSvg(const std::string& bytes, double scale) {
  std::string err;
  auto doc = SvgDocument::fromData(bytes, err);
  if (!doc) return fail(err);
  auto bd = doc->render(scale, err);
  // The error text is passed on only when render gave no picture.
  return {bd, bd ? std::string() : err};
}

ImageResult loadSvgFile(const std::string& path, double scale) {
  std::string err;
  auto doc = SvgDocument::fromFile(path, err);
  if (!doc) return fail(err);
  auto bd = doc->render(scale, err);
  // Only render's errors get the path added here; those of fromFile are returned as they came.
  return {bd, bd ? std::string() : path + ": " + err};
}

}  // namespace plat
