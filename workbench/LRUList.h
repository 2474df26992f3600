// A most-recently-used list with a capacity: the history of a directory edit.
#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace quillon {

template <class T>
class TLruList {
 public:
  explicit TLruList(size_t aCapacity) : FCapacity(aCapacity) {}

  /// Puts `value` first. An equal item already present moves to the front;
  /// otherwise, once the list holds its capacity, the last item goes.
  void Add(const T& value) {
    auto found = std::find(FItems.begin(), FItems.end(), value);
    if (found != FItems.end()) {
      std::rotate(FItems.begin(), found, found + 1);
      return;
    }
    if (FItems.size() >= FCapacity && !FItems.empty()) FItems.pop_back();
    FItems.insert(FItems.begin(), value);
  }

  /// The item at `index`, which moves to the front.
  T Get(size_t index) {
    if (index >= FItems.size()) throw std::out_of_range("TLruList index out of range");
    std::rotate(FItems.begin(), FItems.begin() + static_cast<std::ptrdiff_t>(index),
                FItems.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    return FItems.front();
  }

  /// Appends items in order as they are: no reordering, no capacity limit
  /// (a stored history is loaded whole).
  void AddRange(const std::vector<T>& values) {
    FItems.insert(FItems.end(), values.begin(), values.end());
  }

  void Clear() { FItems.clear(); }
  size_t Count() const { return FItems.size(); }
  size_t Capacity() const { return FCapacity; }
  /// Newest first.
  const std::vector<T>& Items() const { return FItems; }

 private:
  std::vector<T> FItems;
  size_t FCapacity;
};

}  // namespace quillon
