// The "convert" command: C/C++ files or standard input in, Pascal units out.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillon {

/// Exit statuses of the command.
enum TExitStatus {
  exitDone = 0,
  exitConversionFailed = 1,  // a rule raised during the conversion
  exitBadUsage = 2,          // bad usage, unreadable input, unwritable output
};

struct TConvertOptions {
  std::vector<std::string> paths;  // files, directories, or "-" for standard input
  bool recursive = false;          // every directory of a tree is a run of its own
  int jobs = 1;                    // runs converted at once, in worker processes
  std::string outDir;              // empty: standard output
  bool backup = false;
  std::string emit = "final";  // final, mid, c or json
  std::string settingsFile;
  std::string rulesFiles[3];
  std::string includeUsesFile;
  std::string excludeUsesFile;
  std::optional<std::string> filter;
  std::string prefix;
  std::string suffix = ".pas";
  std::optional<bool> printC;
  bool autoFree = false;
  bool verbose = false;
  bool quiet = false;
};

/// Runs the conversion and writes its results; returns the exit status.
/// Messages go to standard error, one line each.
int runConvert(const TConvertOptions& options);

}  // namespace quillon
