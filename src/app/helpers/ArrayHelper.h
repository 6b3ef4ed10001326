#pragma once
#include <algorithm>
#include <vector>

#include "utils/Random.h"

// Membership test and a copy in random order.
class ArrayHelper {
 public:
  ArrayHelper() = delete;

  // A new list with the elements of arr in uniformly random order; arr is unchanged.
  template <class T>
  static std::vector<T> shuffle(const std::vector<T>& arr) {
    std::vector<T> copy = arr;
    std::shuffle(copy.begin(), copy.end(), Random::engine());
    return copy;
  }

  // Whether some element of pole equals prvek.
  template <class T, class U>
  static bool obsahujePrvek(const std::vector<T>& pole, const U& prvek) {
    return std::find(pole.begin(), pole.end(), prvek) != pole.end();
  }
};
