/*
 * Runs one blocking GET through a fresh curl handle and turns the outcome into an HttpResult.
 * During curl_easy_perform(), curl calls onData() to collect the body and onProgress() to poll the
 * cancel flag; both reach the Transfer on this call's stack through their user pointer. A failed
 * transfer returns an empty body, so partial content never reaches the caller.
 */
#include "platform/net/Http.h"

#include <curl/curl.h>

#include <mutex>

namespace plat {

namespace {

struct Transfer {
  std::string* body;
  std::size_t max;
  bool tooBig = false;
  const std::atomic<bool>* cancelled;
};

std::size_t onData(char* p, std::size_t size, std::size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t len = size * n;
  // Checked before appending, so the body never grows past max; a chunk that lands exactly on max
  // is still accepted.
  if (t->body->size() + len > t->max) {
    t->tooBig = true;
    return 0;  // ends the transfer with a write error
  }
  t->body->append(p, len);
  return len;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // A non-zero return makes curl abort the transfer, which get() reports as a failure. With a null
  // flag the call cannot be cancelled.
  return t->cancelled && t->cancelled->load() ? 1 : 0;
}

}  // namespace

HttpOptions& Http::options() {
  static HttpOptions o;
  return o;
}

void Http::init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResult Http::get(const std::string& url, const HttpOptions& o, const std::atomic<bool>* cancelled) {
  HttpResult r;
  CURL* c = curl_easy_init();
  if (!c) {
    r.error = "cannot start a transfer";
    return r;
  }
  Transfer t{&r.body, o.maxBody, false, cancelled};
  char err[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!o.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, o.caFile.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
  // Refuses early when the server announces the size; onData() enforces the cap when it does not.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBody));
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  if (!o.userAgent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, o.userAgent.c_str());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, err);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  // Progress calls are off by default; without this onProgress() would not run.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  CURLcode rc = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(c);
  r.status = static_cast<int>(status);
  // Tested first because a refusal by onData() shows in rc only as a write error, which would hide
  // the real reason.
  if (t.tooBig || rc == CURLE_FILESIZE_EXCEEDED) {
    r.error = "answer larger than " + std::to_string(o.maxBody) + " bytes";
  } else if (rc != CURLE_OK) {
    r.error = err[0] ? err : curl_easy_strerror(rc);
  } else if (status >= 300 || status < 200) {  // 3xx here: a redirect with nowhere to go
    r.error = "HTTP status " + std::to_string(status);
  } else {
    r.ok = true;
    return r;
  }
  r.body.clear();
  return r;
}

}  // namespace plat
