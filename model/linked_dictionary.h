// Insertion-ordered dictionaries: the model's maps never depend on hashing
// for the order in which they list their entries.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

namespace quillon {

/// Upper-cases a UTF-8 text code point by code point (simple case mapping).
std::string upperCaseKey(const std::string& key);

/// A map with case-insensitive string keys, listed in the order of their
/// first insertion. Writing an existing key in another case replaces its
/// value and the stored key text but keeps its place.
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
  /// The value of `key`, or a default value (null, empty) when it is absent.
  V GetItem(const std::string& key) const {
    auto found = FItems.find(upperCaseKey(key));
    return found == FItems.end() ? V{} : found->second.second;
  }
  void Remove(const std::string& key) { FItems.erase(upperCaseKey(key)); }
  void Clear() { FItems.clear(); }
  size_t Count() const { return FItems.size(); }

  /// The keys as last written, in the order of first insertion.
  std::vector<std::string> keys() const {
    std::vector<std::string> result;
    for (const auto& [upper, entry] : FItems)
      result.push_back(entry.first);
    return result;
  }
  std::vector<V> Values() const {
    std::vector<V> result;
    for (const auto& [upper, entry] : FItems)
      result.push_back(entry.second);
    return result;
  }

 private:
  // Upper-cased key -> (key as last written, value). tsl::ordered_map::erase
  // keeps the order of the remaining entries.
  tsl::ordered_map<std::string, std::pair<std::string, V>> FItems;
};

}  // namespace quillon
