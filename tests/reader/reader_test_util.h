// Runs the whole conversion on small C texts for the reader's tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "reader/Orv.Pascal.CReader.h"

namespace quillon {

/// Every line followed by CR LF (C input and expected Pascal alike).
inline std::string crlf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

/// The part of a unit before "implementation".
inline std::string interfacePart(const std::string& pascal) {
  return pascal.substr(0, pascal.find("implementation"));
}

/// The part of a unit from "implementation" on (all of it without one).
inline std::string implementationPart(const std::string& pascal) {
  const size_t at = pascal.find("implementation");
  return at == std::string::npos ? pascal : pascal.substr(at);
}

/// The texts of a segment list, in order.
inline std::vector<std::string> texts(const TSegmentList& list) {
  std::vector<std::string> result;
  for (const TSegment& s : list)
    result.push_back(s.text);
  return result;
}

class ReaderTest : public ::testing::Test {
 protected:
  // Goldens are written without the echo of the C text.
  void SetUp() override { gPrintCCode = false; }
  void TearDown() override { gPrintCCode = FSavedPrintCCode; }

  /// Adds a unit: header and source text, final and base name.
  TFileContext& addUnit(const std::string& header, const std::string& source = "",
                        const std::string& unitName = "", const std::string& baseName = "") {
    auto context = std::make_unique<TFileContext>();
    context->cppCodes = {header, source};
    context->unitName = unitName;
    context->orgUnitname = baseName;
    TFileContext& added = *context;
    files.insert({baseName + "#" + std::to_string(files.size()), std::move(context)});
    return added;
  }

  void run(const std::vector<std::string>& includeUses = {},
           const std::vector<std::string>& excludeUses = {}) {
    genPascalUnits(files, {}, {}, {}, includeUses, excludeUses, onProgress,
                   {".h", ".hpp", ".c", ".cpp"});
  }

  /// The final Pascal of a typed text (one nameless unit).
  std::string convert(const std::string& header, const std::string& source = "") {
    TFileContext& context = addUnit(header, source);
    run();
    return context.finalPas;
  }

  /// The messages reported as errors.
  std::vector<std::string> errors() const { return FErrors; }

  TFileContexts files;
  TOnProgress onProgress = [this](const std::string& msg, bool isError, double) {
    if (isError) FErrors.push_back(msg);
  };

 private:
  std::vector<std::string> FErrors;
  bool FSavedPrintCCode = gPrintCCode;
};

}  // namespace quillon
