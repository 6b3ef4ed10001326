/*
 * Loads one picture on a worker and reports the result as an event on the loader. The loader, the
 * worker and the completion function it returns share one Job; the completion copies the Outcome
 * into the loader and dispatches. Cancelling cuts the Job's link to its loader, so a late
 * completion does not touch a loader that may be gone.
 */
#include "platform/net/ImageLoader.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Background.h"
#include "platform/store/Files.h"
#include "platform/net/Http.h"
#include "platform/display/Image.h"

namespace plat {

// One load, shared with its worker; `owner` is touched on the main thread only.
struct ImageLoader::Job {
  std::atomic<bool> cancelled{false};
  ImageLoader* owner = nullptr;
};

namespace {

bool isSvg(const std::string& pathOrUrl) {
  // Drops the query and fragment first: "a/b.SVG?v=2" becomes "a/b.SVG", whose lowercased ending
  // matches.
  std::string p = pathOrUrl.substr(0, pathOrUrl.find_first_of("?#"));
  if (p.size() < 4) return false;
  std::string ext = p.substr(p.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".svg";
}

struct Outcome {
  ImageResult image;
  int status = 0;
};

}  // namespace

ImageLoader::ImageLoader() = default;

ImageLoader::~ImageLoader() {
  cancel();
}

void ImageLoader::cancel() {
  if (!job_) return;
  // A running download sees this flag and ends early; a file load runs on, and its completion
  // drops the result.
  job_->cancelled = true;
  job_->owner = nullptr;
  job_.reset();
}

void ImageLoader::load(const std::string& pathOrUrl, double svgScale) {
  cancel();
  bitmap_.reset();
  error_.clear();
  status_ = 0;
  auto job = std::make_shared<Job>();
  job->owner = this;
  job_ = job;
  bool https = pathOrUrl.rfind("https://", 0) == 0;
  if (https) Http::init();
  std::string path = pathOrUrl.rfind('/', 0) == 0 ? pathOrUrl : Files::installDir() + pathOrUrl;
  // The options are copied here, so the worker does not read the shared ones while they may
  // change.
  Background::run([job, pathOrUrl, path, https, svgScale, options = Http::options()]() -> Background::Result {
    auto out = std::make_shared<Outcome>();
    if (https) {
      // Downloaded bytes reach the PNG and JPEG decoders only, with their limits.
      HttpResult r = Http::get(pathOrUrl, options, &job->cancelled);
      out->status = r.status;
      if (!r.ok)
        out->image.error = r.error;
      else
        out->image = decodeImage(r.body);
    } else if (pathOrUrl.find("://") != std::string::npos) {
      out->image.error = "not an https address: " + pathOrUrl;
    } else {
      out->image = isSvg(pathOrUrl) ? loadSvgFile(path, svgScale) : loadImageFile(path);
    }
    return [job, out] {
      ImageLoader* l = job->owner;
      if (job->cancelled || !l) return;
      // Cleared before dispatching, so a handler sees loading() as false and can call load() again
      // without its new job being reset here.
      l->job_.reset();
      l->status_ = out->status;
      l->bitmap_ = out->image.bitmap;
      l->error_ = out->image.bitmap ? std::string() : out->image.error;
      l->dispatch(l->bitmap_ ? events::COMPLETE : events::IO_ERROR);
    };
  });
}

}  // namespace plat
