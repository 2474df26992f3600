#include "cli/convert_command.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <iterator>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "model/element.h"
#include "reader/Orv.Pascal.CReader.h"
#include "translate/regex.h"
#include "translate/text_case.h"
#include "workbench/file_pairing.h"
#include "workbench/rep_recs.h"
#include "workbench/settings.h"
#include "workbench/text_files.h"

namespace quillon {

namespace fs = std::filesystem;

namespace {

/// Bad usage of the command; the message says what is wrong.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void tell(const std::string& line) {
  std::cerr << "quillon: " << line << '\n';
}

// The lines of a list file, or without one the list from the settings.
std::vector<std::string> listLines(const std::string& file,
                                   const std::vector<std::string>& fromSettings) {
  return file.empty() ? fromSettings : splitLines(loadTextFile(file));
}

// Rule lines from a file (or, without one, from the settings); a line whose
// pattern does not compile is reported with its place and left out.
TRegExReplaceRecs loadRules(const std::string& file, const std::vector<std::string>& fromSettings,
                            const std::string& settingsPlace, bool quiet) {
  const std::vector<std::string> lines = listLines(file, fromSettings);
  const std::string place = file.empty() ? settingsPlace : file;
  TRegExReplaceRecs rules;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    TRegExReplaceRec rec = parseRepRec(lines[i]);
    if (rec.rrType == rrRegEx) rules.push_back(rec);
    if (rec.rrType != rrError || quiet) continue;
    const std::string pattern = lines[i].substr(0, lines[i].find("%%%%"));
    try {
      compileRegEx(pattern, roNone);
    } catch (const std::exception& e) {
      std::cerr << place << ":" << i + 1 << ": " << e.what() << " (rule left out)\n";
    }
  }
  return rules;
}

// The files the paths name: a directory gives its files that match the
// filter, sorted by name. Maps file name -> path; a later file of a name
// replaces an earlier one, as in pairing.
std::vector<std::string> collectFiles(const std::vector<std::string>& paths,
                                      const std::string& filter,
                                      std::unordered_map<std::string, std::string>& pathOf) {
  std::vector<std::string> names;
  auto add = [&](const std::string& name, const std::string& path) {
    names.push_back(name);
    pathOf[name] = path;
  };
  for (const std::string& path : paths) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      for (const std::string& name : listMatchingFiles(path, filter))
        add(name, (fs::path(path) / name).string());
    } else if (fs::exists(path, ec)) {
      add(fs::path(path).filename().string(), path);
    } else {
      throw EFileError("no such file or directory: " + path);
    }
  }
  if (names.empty()) throw EUsageError("no file to convert: nothing matches the filter " + filter);
  return names;
}

std::string readStandardInput() {
  std::string bytes{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  if (std::cin.bad()) throw EFileError("cannot read standard input");
  return joinLinesCrLf(decodeText(bytes));
}

// One line on a terminal that counts the files read; every message with -v.
class TProgress {
 public:
  TProgress(const TConvertOptions& options, int files)
      : FVerbose(options.verbose),
        FFiles(files),
        FShowLine(!options.verbose && !options.quiet && files > 1 && isatty(STDERR_FILENO)) {}

  void report(const std::string& msg, bool isError) {
    if (isError || FVerbose) {
      clearLine();
      tell(msg);
    }
    if (msg == "Done.") ++FRead;
    if (FShowLine && msg == "Done.")
      std::cerr << "\rquillon: " << FRead << "/" << FFiles << " files read" << std::flush;
  }

  void finish(size_t units) {
    if (!FShowLine) return;
    clearLine();
    tell(std::to_string(FRead) + " files read, " + std::to_string(units) + " units");
  }

 private:
  void clearLine() {
    if (FShowLine && FRead > 0) std::cerr << "\r\033[K";
  }

  bool FVerbose;
  int FFiles;
  bool FShowLine;
  int FRead = 0;
};

// The name a unit is saved and shown under: the pair's unit name, or the
// printed one for a typed text.
std::string unitFileName(const TFileContext& context) {
  if (!context.unitName.empty() || !context.unitPas) return context.unitName;
  return context.unitPas->getUnitName();
}

std::string emittedText(const TFileContext& context, const std::string& emit) {
  if (emit == "mid") return context.pasText;
  if (emit == "c") return context.cppCodes[0].empty() ? context.noMicros[1] : context.noMicros[0];
  return context.finalPas;
}

void writeJson(const TFileContexts& contexts) {
  nlohmann::json units = nlohmann::json::array();
  for (const auto& [key, context] : contexts)
    units.push_back({
        {"unitName", unitFileName(*context)},
        {"cppFiles", context->cppFiles},
        {"noMicros", context->noMicros},
        {"pasText", context->pasText},
        {"finalPas", context->finalPas},
        {"unPaseredTexts", context->unPaseredTexts},
    });
  std::cout << units.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void writeStandardOutput(const TFileContexts& contexts, const std::string& emit) {
  if (emit == "json") return writeJson(contexts);
  for (const auto& [key, context] : contexts) {
    if (contexts.size() > 1) std::cout << "// " << unitFileName(*context) << ".pas\r\n";
    std::cout << emittedText(*context, emit);
  }
  std::cout.flush();
}

void writeUnits(const TFileContexts& contexts, const TConvertOptions& options) {
  std::error_code ec;
  fs::create_directories(options.outDir, ec);
  if (ec || !fs::is_directory(options.outDir))
    throw EFileError("cannot create directory " + options.outDir +
                     (ec ? ": " + ec.message() : ": a file is in the way"));
  for (const auto& [key, context] : contexts) {
    const std::string fileName = unitFileName(*context) + ".pas";
    const bool written =
        saveTextFile(options.outDir, fileName, context->finalPas, options.backup, true);
    if (options.verbose)
      tell((written ? "wrote " : "unchanged ") + (fs::path(options.outDir) / fileName).string());
  }
}

int convert(const TConvertOptions& options) {
  const bool fromStandardInput = options.paths.size() == 1 && options.paths[0] == "-";
  for (const std::string& path : options.paths)
    if (path == "-" && !fromStandardInput)
      throw EUsageError("standard input (-) cannot be combined with other paths");
  if (!options.outDir.empty() && options.emit != "final")
    throw EUsageError("--emit chooses what goes to standard output; it cannot be used with --out");

  const TConvertSettings settings = options.settingsFile.empty()
                                        ? defaultConvertSettings()
                                        : readConvertSettings(options.settingsFile);
  const std::string filter = options.filter.value_or(settings.mask);
  const std::vector<std::string>* settingsRules[3] = {&settings.mmMicro, &settings.mmMid,
                                                      &settings.mmAfter};
  TRegExReplaceRecs rules[3];
  for (int i = 0; i < 3; ++i)
    rules[i] = loadRules(options.rulesFiles[i], *settingsRules[i],
                         options.settingsFile + ":rules" + std::to_string(i + 1), options.quiet);
  const std::vector<std::string> includeUses = listLines(options.includeUsesFile, settings.mmUses);
  const std::vector<std::string> excludeUses =
      listLines(options.excludeUsesFile, settings.mmUnUses);

  TFileContexts contexts;
  if (fromStandardInput) {
    auto typed = std::make_unique<TFileContext>();
    typed->cppCodes[0] = readStandardInput();
    contexts.insert({"", std::move(typed)});
  } else {
    std::unordered_map<std::string, std::string> pathOf;
    pairFiles(collectFiles(options.paths, filter, pathOf), contexts);
    readPairedFiles(
        contexts, [&pathOf](const std::string& name) { return pathOf.at(name); }, options.prefix,
        options.suffix, true, nullptr);
  }

  gPrintCCode = options.printC.value_or(settings.printCcode);
  gAutoFree = options.autoFree || settings.autoFree;
  int sides = 0;
  for (const auto& [key, context] : contexts)
    sides += !context->cppCodes[0].empty() + !context->cppCodes[1].empty();
  TProgress progress(options, sides);
  try {
    genPascalUnits(
        contexts, rules[0], rules[1], rules[2], includeUses, excludeUses,
        [&progress](const std::string& msg, bool isError, double) {
          progress.report(msg, isError);
        },
        fileExtensions(filter));
  } catch (const std::exception& e) {
    progress.finish(0);
    tell(e.what());
    return exitConversionFailed;
  }
  progress.finish(contexts.size());

  if (options.outDir.empty())
    writeStandardOutput(contexts, options.emit);
  else
    writeUnits(contexts, options);
  return exitDone;
}

}  // namespace

int runConvert(const TConvertOptions& options) {
  try {
    return convert(options);
  } catch (const EFileError& e) {
    tell(e.what());
  } catch (const EUsageError& e) {
    tell(e.what());
  }
  return exitBadUsage;
}

}  // namespace quillon
