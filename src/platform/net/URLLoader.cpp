/*
 * Loads a whole file or https body and reports it through one exit, Impl::finish(). An https
 * address goes to a worker that shares a Job with the loader; everything else becomes a task
 * posted to the main loop and held by fileTask. load() cancels first, so at most one of the two is
 * pending, and loading() is true while either is.
 */
#include "platform/net/URLLoader.h"

#include <atomic>

#include "platform/core/Background.h"
#include "platform/store/Files.h"
#include "platform/net/Http.h"
#include "platform/time/Runtime.h"

namespace plat {

namespace {
// The state of one load, shared with its worker; `owner` is touched on the main thread only.
struct Job {
  std::atomic<bool> cancelled{false};
  URLLoader* owner = nullptr;
};
}  // namespace

struct URLLoader::Impl {
  std::shared_ptr<Job> job;
  Connection fileTask;
  static void finish(URLLoader& l, bool ok, int status, std::string body, std::string error) {
    // Both handles are dropped before the dispatch, so a handler can call load() again without its
    // new job being cleared.
    l.impl_->job.reset();
    l.impl_->fileTask.disconnect();
    l.status_ = status;
    l.data_ = std::move(body);
    l.error_ = std::move(error);
    l.dispatch(ok ? events::COMPLETE : events::IO_ERROR);
  }
};

URLLoader::URLLoader() : impl_(new Impl) {}

URLLoader::~URLLoader() {
  cancel();
  delete impl_;
}

bool URLLoader::loading() const {
  return impl_->job || impl_->fileTask.connected();
}

void URLLoader::cancel() {
  if (impl_->job) {
    impl_->job->cancelled = true;
    impl_->job->owner = nullptr;
    impl_->job.reset();
  }
  // The posted task holds a plain `this`, so it must be disconnected before the loader goes away.
  impl_->fileTask.disconnect();
}

void URLLoader::load(const std::string& pathOrUrl) {
  cancel();
  data_.clear();
  error_.clear();
  status_ = 0;
  if (pathOrUrl.rfind("https://", 0) == 0) {
    Http::init();
    auto job = std::make_shared<Job>();
    job->owner = this;
    impl_->job = job;
    Background::run([job, url = pathOrUrl, options = Http::options()]() -> Background::Result {
      auto r = std::make_shared<HttpResult>(Http::get(url, options, &job->cancelled));
      return [job, r] {
        // The owner is cleared on this same thread, so it can't vanish between this test and
        // finish().
        if (job->cancelled || !job->owner) return;
        Impl::finish(*job->owner, r->ok, r->status, std::move(r->body), std::move(r->error));
      };
    });
    return;
  }
  // Not https: a file of the install folder (an absolute path is taken as it is), never another protocol.
  impl_->fileTask = rt().post([this, pathOrUrl] {
    if (pathOrUrl.find("://") != std::string::npos) {
      Impl::finish(*this, false, 0, {}, "not an https address: " + pathOrUrl);
      return;
    }
    std::string path = pathOrUrl.rfind('/', 0) == 0 ? pathOrUrl : Files::installDir() + pathOrUrl;
    auto bytes = Files::read(path);
    if (bytes)
      Impl::finish(*this, true, 0, std::move(*bytes), {});
    else
      Impl::finish(*this, false, 0, {}, "cannot read " + path);
  });
}

}  // namespace plat
