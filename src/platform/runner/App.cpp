#include "platform/runner/App.h"

namespace plat {

namespace {
AppFactory& factory() {
  static AppFactory f;
  return f;
}
}  // namespace

void registerApp(AppFactory f) {
  factory() = std::move(f);
}
const AppFactory& registeredApp() {
  return factory();
}

}  // namespace plat
