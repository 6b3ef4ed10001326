#pragma once
#include <memory>
#include <stdexcept>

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

// The same for display objects, which the view shares: the instance is held by a shared pointer, so
// a container can hold it too. resetInstance() (tests) forgets it; a new one can be made once the
// old one is gone from the view as well.
template <class T>
class SharedSingleton {
 public:
  static T& getInstance() { return *instancePtr(); }
  static const std::shared_ptr<T>& instancePtr() {
    if (!instance_) instance_ = std::make_shared<T>();
    return instance_;
  }
  static bool hasInstance() { return instance_ != nullptr; }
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
  static inline std::shared_ptr<T> instance_;
  static inline bool constructed_ = false;
};
