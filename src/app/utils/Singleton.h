#pragma once
#include <memory>
#include <stdexcept>
#include <type_traits>

// Base of the app's single-instance managers: T derives from Singleton<T>. getInstance() creates the
// instance on first use; constructing a second one throws.
template <class T>
class Singleton {
 public:
  static T& getInstance() {
    if (!instance_) {
      auto p = std::make_unique<T>();
      instance_ = std::move(p);
    }
    return *instance_;
  }
  static bool hasInstance() { return instance_ != nullptr; }
  // Tests only: destroys the instance, so the next getInstance() starts afresh.
  static void resetInstance() { instance_.reset(); }

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 protected:
  Singleton() {
    if (constructed_)
      throw std::logic_error("Singleton and can only be accessed through Singleton.getInstance()");
    constructed_ = true;
  }
  ~Singleton() { constructed_ = false; }

 private:
  static inline std::unique_ptr<T> instance_;
  static inline bool constructed_ = false;
};

// Who keeps a SharedSingleton alive: the singleton itself (for the whole run), or only those who
// hold the instance (a new one is made once the last of them has let it go; they ask instancePtr()).
enum class HeldBy { Singleton, Holders };

// The same for display objects, which the view shares: the instance is held by a shared pointer, so
// a container can hold it too. resetInstance() (tests) forgets it; a new one can be made once the
// old one is gone from the view as well.
template <class T, HeldBy H = HeldBy::Singleton>
class SharedSingleton {
 public:
  static T& getInstance() {
    static_assert(H == HeldBy::Singleton, "an instance that only its holders keep is asked by instancePtr()");
    return *instancePtr();
  }
  static std::shared_ptr<T> instancePtr() {
    std::shared_ptr<T> p = held();
    if (!p) instance_ = p = std::make_shared<T>();
    return p;
  }
  static bool hasInstance() { return held() != nullptr; }
  static void resetInstance() { instance_.reset(); }

  SharedSingleton(const SharedSingleton&) = delete;
  SharedSingleton& operator=(const SharedSingleton&) = delete;

 protected:
  SharedSingleton() {
    if (constructed_)
      throw std::logic_error("Singleton and can only be accessed through Singleton.getInstance()");
    constructed_ = true;
  }
  ~SharedSingleton() { constructed_ = false; }

 private:
  static inline std::conditional_t<H == HeldBy::Singleton, std::shared_ptr<T>, std::weak_ptr<T>> instance_;
  static inline bool constructed_ = false;

  static std::shared_ptr<T> held() {
    if constexpr (H == HeldBy::Singleton)
      return instance_;
    else
      return instance_.lock();
  }
};
