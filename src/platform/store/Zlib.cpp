/*
 * Packs bytes into a zlib stream and unpacks one again, whole buffer to whole buffer. A failed
 * compression gives an empty string, which no valid stream is, while a failed inflation gives no
 * value.
 */
#include "platform/store/Zlib.h"

#include <zlib.h>

namespace plat {

std::string Zlib::compress(std::string_view data) {
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                     data.size(), Z_DEFAULT_COMPRESSION);
  if (rc != Z_OK) return {};
  out.resize(size);
  return out;
}

std::optional<std::string> Zlib::inflate(std::string_view stream, std::size_t maxOut) {
  // zlib counts its input in 32 bits, so a longer stream would be cut by the cast below.
  if (stream.size() > 0xffffffffu) return std::nullopt;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = static_cast<uInt>(stream.size());
  std::string out;
  char buf[64 * 1024];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = ::inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    std::size_t got = sizeof buf - z.avail_out;
    // Checking before the append keeps the result within maxOut however far the stream expands.
    if (out.size() + got > maxOut) {
      rc = Z_BUF_ERROR;
      break;
    }
    out.append(buf, got);
    if (rc == Z_OK && got == 0 && z.avail_in == 0) {
      rc = Z_BUF_ERROR;  // input ended before the stream did
      break;
    }
  }
  // Each way out of the loop comes through here, so zlib's state is freed on failure too.
  inflateEnd(&z);
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace plat
