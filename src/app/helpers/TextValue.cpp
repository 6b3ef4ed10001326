/*
 * Reads numbers and character counts from text; both number readers trim first and accept a value
 * just when from_chars has consumed the whole rest, so "12px" gives nothing rather than 12.
 */
#include "helpers/TextValue.h"

#include <charconv>

std::string TextValue::trim(const std::string& s) {
  const char* ws = " \t\r\n";
  std::size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

std::optional<int> TextValue::toIndex(const std::string& s) {
  std::string t = trim(s);
  // from_chars would read "-0" as 0, so a sign is refused before it runs.
  if (t.empty() || t[0] == '-' || t[0] == '+') return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

std::optional<double> TextValue::toNumber(const std::string& s) {
  std::string t = trim(s);
  // from_chars takes no leading plus: "+1.5" becomes "1.5" first.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

std::size_t TextValue::charCount(const std::string& s) {
  std::size_t n = 0;
  // Bytes of the form 10xxxxxx continue a character and are skipped, so a two-byte letter counts
  // once.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
