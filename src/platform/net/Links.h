#pragma once
#include <optional>
#include <string>

namespace plat {

// Opening links outside the app: only the schemes https, http, market, itms-apps and amzn, at most
// 2048 characters once every byte outside printable ASCII is percent-encoded. A desktop opens the
// store-app forms as their web pages. SDL_OpenURL starts the opener directly, never through a shell.
class Links {
 public:
  static constexpr std::size_t kMaxLength = 2048;

  // The link as it may be opened (bytes outside '!'..'~' percent-encoded), or nothing when refused.
  static std::optional<std::string> check(const std::string& link);
  // The web page of a checked store-app link (market://, itms-apps://, amzn://); others unchanged.
  static std::string webForm(const std::string& checkedLink);
  // Opens the link, or in headless mode writes the trace line "open <link>" (the checked link).
  // False (logged) when refused or when the system could not open it; the app goes on either way.
  static bool open(const std::string& link);
};

}  // namespace plat
