#pragma once
#include <cstdint>
#include <functional>
#include <random>

// The app's one random source. Every random draw of the app goes through it, so a seed repeats a run.
class Random {
 public:
  Random() = delete;

  static void seed(std::uint64_t n);
  // A uniformly distributed real in [0, 1).
  static double next();
  // A uniformly distributed integer from lo to hi, both included (lo when hi < lo).
  static std::int64_t between(std::int64_t lo, std::int64_t hi);
  // The engine, for standard algorithms such as std::shuffle.
  static std::mt19937_64& engine() { return engine_; }

  // Tests only: next() and between() take their reals from this source (each value in [0, 1)) until
  // it is reset with nullptr; between() then gives floor(r * count) + lo, never beyond hi.
  static void setSourceForTests(std::function<double()> source);

 private:
  static inline std::mt19937_64 engine_{std::random_device{}()};
  static inline std::function<double()> source_;
};
