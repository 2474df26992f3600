// Fuzz target: any bytes, read as a file would be, converted as a typed text.
// A rule or engine error is an answer; a crash, a sanitizer report, a leak or
// a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "reader/Orv.Pascal.CReader.h"
#include "workbench/text_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  TFileContexts contexts;
  auto context = std::make_unique<TFileContext>();
  context->cppCodes[0] =
      joinLinesCrLf(decodeText(std::string(reinterpret_cast<const char*>(data), size)));
  contexts.insert({"", std::move(context)});
  try {
    genPascalUnits(
        contexts, {}, {}, {}, {}, {}, [](const std::string&, bool, double) {},
        {".h", ".hpp", ".c", ".cpp"});
  } catch (const std::exception&) {
  }
  return 0;
}
