/*
 * Only case, while and until segments are walked; every other tagged kind is protected. The joined
 * text reserves the summed size first, so it is built with one allocation.
 */
#include "translate/segment_list.h"

namespace quillon {

bool isProtectedKind(TExpressType kind) {
  switch (kind) {
    case etCase:
    case etWhile:
    case etUntil:
      return false;
    default:
      return true;
  }
}

TSegmentList TSegmentList::fromText(std::string text) {
  TSegmentList list;
  list.add(std::move(text));
  return list;
}

std::string TSegmentList::text() const {
  size_t size = 0;
  for (const TSegment& s : FItems)
    size += s.text.size();
  std::string joined;
  joined.reserve(size);
  for (const TSegment& s : FItems)
    joined += s.text;
  return joined;
}

}  // namespace quillon
