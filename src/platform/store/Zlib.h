#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// zlib streams (RFC 1950).
class Zlib {
 public:
  static std::string compress(std::string_view data);
  // The inflated bytes, or nothing when the stream is damaged, cut short or would exceed maxOut.
  static std::optional<std::string> inflate(std::string_view stream, std::size_t maxOut);
};

}  // namespace plat
