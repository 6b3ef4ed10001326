#pragma once
#include <atomic>
#include <cstddef>
#include <string>

namespace plat {

struct HttpOptions {
  std::string caFile;  // extra trust anchors (local test servers); "" = the system's
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 30000;
  std::size_t maxBody = 16u << 20;
  std::string userAgent;  // "name/version"; "" = none
};

struct HttpResult {
  bool ok = false;
  int status = 0;  // the HTTP status, 0 when no answer came
  std::string body;
  std::string error;  // why it failed
};

// Blocking HTTPS GET for worker threads: https only (redirects too), certificates checked, a final
// status outside 200 to 299 is a failure, timeouts and a body cap.
class Http {
 public:
  // The options new loads use; set on the main thread (the runner's --ca-file, tests).
  static HttpOptions& options();
  // Call once on the main thread before the first worker uses get().
  static void init();
  // cancelled: checked while the transfer runs; a set flag ends it soon.
  static HttpResult get(const std::string& url, const HttpOptions& options,
                        const std::atomic<bool>* cancelled);
};

}  // namespace plat
