// Elements only the unit printer uses: enumerations, constant arrays, code
// blocks and uses clauses.
#pragma once

#include <string>
#include <vector>

#include "model/element.h"

namespace quillon {

struct TEnumItem {
  int Index = 0;      // position in the enumeration
  int64_t Value = 0;  // the ordinal
  std::string Name;
  std::string Comment;
  int MaxNameLen = 0;  // widths filled by the printer
  int MaxValueLen = 0;
};

/// An enumeration; an unnamed C enumeration has an empty name.
class TEnumDef : public TPascalElement {
 public:
  using TPascalElement::TPascalElement;

  std::vector<TEnumItem> Items;
};

}  // namespace quillon
