#pragma once
#include <string>

#include "platform/core/EventDispatcher.h"

namespace plat {

// Loads a whole text or binary file: a path relative to the install folder, or an https:// address.
// Completion always comes on a later loop turn, as COMPLETE or IO_ERROR dispatched on the loader.
// A cancelled load (cancel(), a new load(), or destroying the loader) never reports.
class URLLoader : public EventDispatcher {
 public:
  URLLoader();
  ~URLLoader() override;

  void load(const std::string& pathOrUrl);
  void cancel();
  bool loading() const;

  const std::string& data() const { return data_; }    // the body, after COMPLETE
  const std::string& error() const { return error_; }  // the failure's text, after IO_ERROR
  int status() const { return status_; }               // HTTP status (0 for files)

  struct Impl;

 private:
  std::string data_, error_;
  int status_ = 0;
  Impl* impl_ = nullptr;
};

}  // namespace plat
