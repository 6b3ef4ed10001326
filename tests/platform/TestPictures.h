#pragma once
// Pictures made for the tests.
#include <cairo.h>
#include <jpeglib.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// The surface as PNG bytes.
inline std::string pngOf(cairo_surface_t* s) {
  std::string out;
  cairo_surface_write_to_png_stream(
      s,
      [](void* o, const unsigned char* d, unsigned int n) {
        static_cast<std::string*>(o)->append(reinterpret_cast<const char*>(d), n);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}

// The parts of a PNG written by hand: the eight bytes it starts with, a chunk (the length of its
// data, its type, the data, the CRC of type and data) and the IHDR data of a w x h picture of 8-bit
// straight RGBA.
inline const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

inline void appendBe32(std::string& s, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) s += char(v >> (8 * i) & 255);
}

inline std::string pngChunk(const std::string& type, const std::string& data) {
  std::string c;
  appendBe32(c, std::uint32_t(data.size()));
  const std::string td = type + data;
  c += td;
  appendBe32(c, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(td.data()), uInt(td.size()))));
  return c;
}

inline std::string pngHeader(std::uint32_t w, std::uint32_t h) {
  std::string ihdr;
  appendBe32(ihdr, w), appendBe32(ihdr, h);
  return ihdr + std::string("\x08\x06\x00\x00\x00", 5);
}

// A w x h JPEG of one colour.
inline std::string jpegOf(int w, int h, unsigned char r, unsigned char g, unsigned char b,
                          bool progressive = false) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = w, c.image_height = h, c.input_components = 3, c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(w * 3);
  for (int x = 0; x < w; ++x) row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
  while (c.next_scanline < c.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  std::string out(reinterpret_cast<char*>(mem), size);
  jpeg_destroy_compress(&c);
  free(mem);
  return out;
}

// A valid progressive JPEG of w x h pixels and `scans` scans: its last scan repeated before the end
// marker.
inline std::string jpegOfScans(int w, int h, int scans) {
  std::string j = jpegOf(w, h, 200, 100, 50, true);
  std::vector<std::size_t> sos;
  for (std::size_t i = 0; i + 1 < j.size(); ++i)
    if ((unsigned char)j[i] == 0xFF && (unsigned char)j[i + 1] == 0xDA) sos.push_back(i);
  const std::size_t eoi = j.size() - 2;
  std::string last = j.substr(sos.back(), eoi - sos.back());
  std::string out = j.substr(0, eoi);
  for (int n = int(sos.size()); n < scans; ++n) out += last;
  return out + j.substr(eoi);
}
