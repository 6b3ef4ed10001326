#pragma once
#include <optional>
#include <string>

// Reading values out of data-file text.
class TextValue {
 public:
  TextValue() = delete;

  // The text without leading and trailing spaces, tabs and line breaks.
  static std::string trim(const std::string& s);
  // A whole non-negative decimal integer (spaces around it allowed), or nothing.
  static std::optional<int> toIndex(const std::string& s);
  // A decimal number ("1.6", "-1", "12"; spaces around it allowed), read the same whatever the
  // C locale, or nothing.
  static std::optional<double> toNumber(const std::string& s);
  // The number of characters of a UTF-8 text.
  static std::size_t charCount(const std::string& s);
};
