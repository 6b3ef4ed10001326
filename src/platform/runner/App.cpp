/*
 * Keeps two process-wide callbacks, the app's root factory and an optional observer that
 * framePresented() calls.
 */
#include "platform/runner/App.h"

namespace plat {

namespace {
AppFactory& factory() {
  // Built on first use, so a static initialiser in another source file can register whatever the
  // initialisation order.
  static AppFactory f;
  return f;
}
std::function<void()>& presentObserver() {
  static std::function<void()> f;
  return f;
}
}  // namespace

void registerApp(AppFactory f) {
  factory() = std::move(f);
}
const AppFactory& registeredApp() {
  return factory();
}

void setPresentObserver(std::function<void()> observer) {
  presentObserver() = std::move(observer);
}
void framePresented() {
  if (auto& f = presentObserver()) f();
}

}  // namespace plat
