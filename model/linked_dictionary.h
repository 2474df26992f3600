// Insertion-ordered dictionaries: the model's maps list their entries in the
// order the keys were first added, never in hashing order.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

namespace quillon {

/// An insertion-ordered hash map whose entries sit in a vector: an empty map
/// allocates nothing, which matters for the many small maps of the model.
template <typename K, typename V>
using TOrderedMap = tsl::ordered_map<K, V, std::hash<K>, std::equal_to<K>,
                                     std::allocator<std::pair<K, V>>, std::vector<std::pair<K, V>>>;

/// Raised for a position or key outside a list.
class EArgumentOutOfRange : public std::out_of_range {
 public:
  EArgumentOutOfRange() : std::out_of_range("Argument out of range") {}
};

/// Raised when Add meets a key that is already present.
class EListError : public std::runtime_error {
 public:
  EListError() : std::runtime_error("Duplicates not allowed") {}
};

/// A map with exact keys that lists its keys in insertion order. Overwriting
/// the value of a key keeps its place; removing a key closes the gap. The map
/// owns nothing: pointer values are references into the element tree.
template <typename K, typename V>
class TLinkedDictionary {
 public:
  using Map = TOrderedMap<K, V>;
  using const_iterator = typename Map::const_iterator;

  explicit TLinkedDictionary(int capacity = 0) {
    if (capacity > 0) FItems.reserve(static_cast<size_t>(capacity));
  }

  void Add(const K& key, V value) {
    if (!FItems.try_emplace(key, std::move(value)).second) throw EListError();
  }
  void AddOrSetValue(const K& key, V value) { FItems.insert_or_assign(key, std::move(value)); }
  bool TryGetValue(const K& key, V& value) const {
    auto found = FItems.find(key);
    if (found == FItems.end()) return false;
    value = found->second;
    return true;
  }
  bool ContainsKey(const K& key) const { return FItems.find(key) != FItems.end(); }
  /// The stored value of `key`, or null when it is absent.
  const V* find(const K& key) const {
    auto found = FItems.find(key);
    return found == FItems.end() ? nullptr : &found->second;
  }
  /// The value of `key`, or a default value (null, empty) when it is absent.
  V GetItem(const K& key) const {
    auto found = FItems.find(key);
    return found == FItems.end() ? V{} : found->second;
  }
  void Remove(const K& key) { FItems.erase(key); }
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }

  /// Position of `key` in insertion order, or -1.
  int indexOf(const K& key) const {
    auto found = FItems.find(key);
    return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
  }

  /// Moves `key` to `newIndex`; the keys in between shift by one.
  void ChangeIndex(const K& key, int newIndex) {
    int index = indexOf(key);
    if (index < 0 || newIndex < 0 || newIndex >= Count()) throw EArgumentOutOfRange();
    // The map is rebuilt in the new order: inserting in the middle of a
    // tsl::ordered_map (1.0) loses the index of the entries behind.
    std::vector<std::pair<K, V>> entries(FItems.begin(), FItems.end());
    auto from = entries.begin() + index, to = entries.begin() + newIndex;
    if (from < to)
      std::rotate(from, from + 1, to + 1);
    else
      std::rotate(to, from, from + 1);
    FItems.clear();
    for (auto& entry : entries)
      FItems.insert(std::move(entry));
  }

  std::vector<K> keys() const {
    std::vector<K> result;
    result.reserve(FItems.size());
    for (const auto& entry : FItems)
      result.push_back(entry.first);
    return result;
  }
  std::vector<V> Values() const {
    std::vector<V> result;
    result.reserve(FItems.size());
    for (const auto& entry : FItems)
      result.push_back(entry.second);
    return result;
  }

  const_iterator begin() const { return FItems.begin(); }
  const_iterator end() const { return FItems.end(); }

 private:
  // tsl::ordered_map keeps the insertion order, and its order-keeping erase
  // closes the gap, which is all the key list of a linked map has to do.
  Map FItems;
};

/// Upper-cases a UTF-8 text code point by code point (simple case mapping).
std::string upperCaseKey(const std::string& key);

/// A map with case-insensitive string keys, listed in the order of their
/// first insertion. Writing an existing key in another case replaces its
/// value and the stored key text but keeps its place. Reading an absent key
/// gives a default value (null, empty) and never fails.
template <typename V>
class TIgnoreCaseLinedMap {
 public:
  void AddOrSetValue(const std::string& key, V value) {
    auto& entry = FItems[upperCaseKey(key)];
    entry.first = key;
    entry.second = std::move(value);
  }
  void Add(const std::string& key, V value) { AddOrSetValue(key, std::move(value)); }
  void SetItem(const std::string& key, V value) { AddOrSetValue(key, std::move(value)); }

  bool TryGetValue(const std::string& key, V& value) const {
    auto found = FItems.find(upperCaseKey(key));
    if (found == FItems.end()) return false;
    value = found->second.second;
    return true;
  }
  bool ContainsKey(const std::string& key) const {
    return FItems.find(upperCaseKey(key)) != FItems.end();
  }
  V GetItem(const std::string& key) const {
    auto found = FItems.find(upperCaseKey(key));
    return found == FItems.end() ? V{} : found->second.second;
  }
  /// The stored value of `key`, or null when it is absent.
  V* find(const std::string& key) {
    auto found = FItems.find(upperCaseKey(key));
    return found == FItems.end() ? nullptr : &found.value().second;
  }
  const V* find(const std::string& key) const {
    auto found = FItems.find(upperCaseKey(key));
    return found == FItems.end() ? nullptr : &found->second.second;
  }
  void Remove(const std::string& key) { FItems.erase(upperCaseKey(key)); }
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }

  /// The keys as last written, in the order of first insertion.
  std::vector<std::string> keys() const {
    std::vector<std::string> result;
    result.reserve(FItems.size());
    for (const auto& [upper, entry] : FItems)
      result.push_back(entry.first);
    return result;
  }
  std::vector<V> Values() const {
    std::vector<V> result;
    result.reserve(FItems.size());
    for (const auto& [upper, entry] : FItems)
      result.push_back(entry.second);
    return result;
  }

 private:
  // Upper-cased key -> (key as last written, value).
  TOrderedMap<std::string, std::pair<std::string, V>> FItems;
};

}  // namespace quillon
