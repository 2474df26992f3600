// The segment list: C text cut into pieces, some of them tagged so that
// later rewrites leave them alone.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quillon {

/// The kind of a code segment.
enum TExpressType {
  etNone,
  etFor,
  etCase,
  etWhile,
  etUntil,
  etSingleComment,
  etMultiComment,
  etRecordValue,
  etBlank,
};

/// Whether the segment walk passes a segment of this kind through untouched.
bool isProtectedKind(TExpressType kind);

/// The tag of a segment. Shared: a tag may sit on several segments, and the
/// lists that hold it keep it alive.
struct TLineOption {
  explicit TLineOption(TExpressType aExpressType) : expressType(aExpressType) {}
  TExpressType expressType;
};
using PLineOption = std::shared_ptr<const TLineOption>;

inline PLineOption makeLineOption(TExpressType kind) {
  return std::make_shared<const TLineOption>(kind);
}

/// One piece of text and its optional tag.
struct TSegment {
  std::string text;
  PLineOption option;  // null: untagged

  bool isProtected() const { return option && isProtectedKind(option->expressType); }
};

/// An ordered list of segments. Its joined text is the plain concatenation of
/// the segment texts, so splitting and joining gives the text back unchanged.
class TSegmentList {
 public:
  TSegmentList() = default;
  /// A list of one untagged segment.
  static TSegmentList fromText(std::string text);

  void add(std::string text, PLineOption option = nullptr) {
    FItems.push_back({std::move(text), std::move(option)});
  }
  void add(TSegment segment) { FItems.push_back(std::move(segment)); }
  void clear() { FItems.clear(); }

  size_t count() const { return FItems.size(); }
  bool empty() const { return FItems.empty(); }
  TSegment& operator[](size_t i) { return FItems[i]; }
  const TSegment& operator[](size_t i) const { return FItems[i]; }

  auto begin() { return FItems.begin(); }
  auto end() { return FItems.end(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

  /// The joined text.
  std::string text() const;

 private:
  std::vector<TSegment> FItems;
};

}  // namespace quillon
