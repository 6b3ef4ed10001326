/*
 * Vets a link, rewrites app-store links to web addresses and hands the result to the system.
 * open() runs check() first, then in headless mode only traces the checked link; otherwise it
 * passes webForm()'s result to SDL. webForm() depends on check() having run, since it needs the
 * "://" separator and a lower-case scheme.
 */
#include "platform/net/Links.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "platform/device/Device.h"
#include "platform/core/Trace.h"

namespace plat {

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

std::string queryOf(const std::string& link) {
  auto q = link.find('?');
  return q == std::string::npos ? std::string() : link.substr(q + 1);
}

}  // namespace

std::optional<std::string> Links::check(const std::string& link) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : link) {
    // '%' lies inside this range, so escapes already in the link stay as they are; a space becomes
    // "%20" and byte 0xE9 becomes "%E9".
    if (c > 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
    // Counts encoded characters: 683 spaces make 2049 and are refused.
    if (out.size() > kMaxLength) return std::nullopt;
  }
  auto sep = out.find("://");
  if (sep == std::string::npos || sep + 3 == out.size()) return std::nullopt;
  static const std::array<const char*, 5> schemes = {"https", "http", "market", "itms-apps", "amzn"};
  std::string scheme = lower(out.substr(0, sep));
  if (std::find(schemes.begin(), schemes.end(), scheme) == schemes.end()) return std::nullopt;
  // Only the scheme is lowered, because paths and queries can depend on case.
  return scheme + out.substr(sep);
}

std::string Links::webForm(const std::string& link) {
  std::string rest = link.substr(link.find("://") + 3);
  if (startsWith(link, "market://")) {
    if (startsWith(rest, "search?"))
      return "https://play.google.com/store/search?" + queryOf(rest) + "&c=apps";
    return "https://play.google.com/store/apps/" + rest;  // details?id=X
  }
  if (startsWith(link, "itms-apps://")) return "https://" + rest;
  if (startsWith(link, "amzn://")) {
    // The store's web form of its app links takes the same queries (asin=, p=, s=).
    std::string q = queryOf(rest);
    return q.empty() ? "https://www.amazon.com/" : "https://www.amazon.com/gp/mas/dl/android?" + q;
  }
  return link;
}

bool Links::open(const std::string& link) {
  auto checked = check(link);
  if (!checked) {
    // Cut short and reduced to printable ASCII, so the refused link stays on one line in the
    // trace.
    std::string shown = link.substr(0, 200);
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    trace("link refused: " + shown);
    return false;
  }
  if (Device::headless()) {
    trace("open " + *checked);
    return true;
  }
  std::string url = webForm(*checked);
  if (SDL_OpenURL(url.c_str()) != 0) {
    trace("link not opened: " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace plat
