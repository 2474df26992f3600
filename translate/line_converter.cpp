#include "translate/line_converter.h"

namespace quillon {

// Pass-through until the rewrite pipeline is built: the statement stays C.
bool convertLine(TRoutine*, std::string& line, const std::string&, TPlaceholders*, TVarTypes*, int,
                 TSegmentList*, TVariable*) {
  return line.find_first_not_of(" \t\r\n") != std::string::npos;
}

}  // namespace quillon
