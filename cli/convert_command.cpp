#include "cli/convert_command.h"

#include "cli/worker_pool.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <new>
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

/// A rule raised during a conversion; the message names the input and the rule.
class EConversionFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void tell(const std::string& line) {
  std::cerr << "quillon: " << line << '\n';
}

// Standard output, every write and the final flush checked: a full disk or
// a closed descriptor is an error, never a result cut short in silence.
void writeOut(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::ferror(stdout))
    throw EFileError(std::string("cannot write standard output: ") + std::strerror(errno));
}

void flushOut() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    throw EFileError(std::string("cannot write standard output: ") + std::strerror(errno));
}

// --- rules ---------------------------------------------------------------------

// The user's rules and the place (file:line) each came from, keyed by the
// rule as the run applies it, so that a failing rule can be named.
struct TUserRules {
  TRegExReplaceRecs rules[3];
  std::unordered_map<std::string, std::string> placeOf;

  std::string place(const TRegExReplaceRec& prepared) const {
    auto found = placeOf.find(prepared.regEx + '\n' + prepared.replace);
    return found == placeOf.end() ? "" : found->second;
  }
};

// The lines of a list file, or without one the list from the settings.
std::vector<std::string> listLines(const std::string& file,
                                   const std::vector<std::string>& fromSettings) {
  return file.empty() ? fromSettings : splitLines(loadTextFile(file));
}

// Rule lines from a file (or, without one, from the settings); a line whose
// pattern does not compile is reported with its place and left out.
void loadRules(const std::string& file, const std::vector<std::string>& fromSettings,
               const std::string& settingsPlace, bool quiet, TRegExReplaceRecs& rules,
               TUserRules& places) {
  const std::vector<std::string> lines = listLines(file, fromSettings);
  const std::string origin = file.empty() ? settingsPlace : file;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const std::string place = origin + ":" + std::to_string(i + 1);
    TRegExReplaceRec rec = parseRepRec(lines[i]);
    if (rec.rrType == rrRegEx) {
      TRegExReplaceRecs one{rec};
      for (const TRegExReplaceRec& prepared : genSortedRepRecs(one, true))
        places.placeOf.emplace(prepared.regEx + '\n' + prepared.replace, place);
      rules.push_back(rec);
    }
    if (rec.rrType != rrError || quiet) continue;
    const std::string pattern = lines[i].substr(0, lines[i].find("%%%%"));
    try {
      compileRegEx(pattern, roNone);
    } catch (const std::exception& e) {
      std::cerr << place << ": " << e.what() << " (rule left out)\n";
    }
  }
}

TUserRules loadUserRules(const TConvertOptions& options, const TConvertSettings& settings) {
  const std::vector<std::string>* fromSettings[3] = {&settings.mmMicro, &settings.mmMid,
                                                     &settings.mmAfter};
  TUserRules user;
  for (int i = 0; i < 3; ++i)
    loadRules(options.rulesFiles[i], *fromSettings[i],
              options.settingsFile + ":rules" + std::to_string(i + 1), options.quiet, user.rules[i],
              user);
  return user;
}

// --- runs ----------------------------------------------------------------------

// What the command shows or saves of one converted unit.
struct TUnitOutput {
  std::string file;  // the unit's file name, "foo.pas"
  bool hasHeader = false;
  std::array<std::string, 2> cppFiles, noMicros, unPaseredTexts;
  std::string pasText, finalPas;
};

// One conversion run: the files of one directory (or those named on the
// command line), paired into units by base name.
struct TRun {
  TRun() = default;
  TRun(TRun&&) = default;
  TRun& operator=(TRun&&) = default;
  TRun(const TRun&) = delete;  // the contexts own their units

  std::string outDir;  // where its units go, relative to --out
  std::string label;   // what messages call it
  std::vector<std::string> names;
  std::unordered_map<std::string, std::string> pathOf;  // file name -> path
  TFileContexts contexts;                               // emptied once converted
  std::vector<TUnitOutput> outputs;                     // per unit, in context order
  uint64_t bytes = 0;                                   // the size of its files

  // A later file of a name takes the place of an earlier one, as in pairing;
  // never in silence.
  void add(const std::string& name, const std::string& path) {
    auto [known, added] = pathOf.try_emplace(name, path);
    if (added) {
      names.push_back(name);
    } else if (known->second != path) {
      tell(known->second + " is not converted: " + path + " takes its place");
      known->second = path;
    }
  }

  // The paths of a unit's files, "a.h + a.c".
  std::string inputsOf(const TFileContext& context) const {
    std::string inputs;
    for (const std::string& name : context.cppFiles)
      if (!name.empty()) inputs += (inputs.empty() ? "" : " + ") + pathOf.at(name);
    return inputs;
  }
};

bool hasSubdirectory(const std::string& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec)) return true;
  return false;
}

void addDirectory(TRun& run, const std::string& dir, const std::string& filter) {
  std::error_code ec;
  const std::vector<std::string> names = listMatchingFiles(dir, filter, &ec);
  if (ec) throw EFileError("cannot list " + dir + ": " + ec.message());
  for (const std::string& name : names)
    run.add(name, (fs::path(dir) / name).string());
}

// Runs that cost most go first when runs are shared among workers.
void measureRuns(std::vector<TRun>& runs) {
  for (TRun& run : runs)
    for (const auto& [name, path] : run.pathOf) {
      std::error_code ec;
      const auto size = fs::file_size(path, ec);
      if (!ec) run.bytes += size;
    }
}

// The kind of a path on the command line; raises for one that cannot be read.
fs::file_type pathType(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found)
    throw EFileError("no such file or directory: " + path);
  if (ec) throw EFileError("cannot read " + path + ": " + ec.message());
  if (!fs::is_directory(status) && !fs::is_regular_file(status))
    throw EFileError("cannot read " + path + ": not a regular file");
  return status.type();
}

// Every directory of the tree under `root` that holds matching files is a
// run of its own, in name order.
void addTree(std::vector<TRun>& runs, const std::string& root, const std::string& filter) {
  std::vector<fs::path> dirs{fs::path(root)};
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec)) dirs.push_back(it->path());
  if (ec) throw EFileError("cannot list " + root + ": " + ec.message());
  std::sort(dirs.begin() + 1, dirs.end());
  for (const fs::path& dir : dirs) {
    TRun run;
    run.outDir = dir.lexically_relative(root).lexically_normal().string();
    if (run.outDir == ".") run.outDir.clear();
    run.label = dir.string();
    addDirectory(run, dir.string(), filter);
    if (!run.names.empty()) runs.push_back(std::move(run));
  }
}

std::vector<TRun> collectRuns(const TConvertOptions& options, const std::string& filter) {
  std::vector<TRun> runs;
  TRun top;
  std::vector<std::string> dirsWithSubdirs;
  for (const std::string& path : options.paths) {
    if (pathType(path) == fs::file_type::regular) {
      top.add(fs::path(path).filename().string(), path);
    } else if (options.recursive) {
      addTree(runs, path, filter);
    } else {
      addDirectory(top, path, filter);
      if (hasSubdirectory(path)) dirsWithSubdirs.push_back(path);
    }
  }
  if (!top.names.empty()) {
    top.label = options.paths.size() == 1 ? options.paths[0] : "the files given";
    runs.insert(runs.begin(), std::move(top));
  }
  if (runs.empty()) {
    std::string hint;
    if (!dirsWithSubdirs.empty())
      hint = "; the files of " + dirsWithSubdirs[0] +
             "'s subdirectories are converted with --recursive";
    throw EUsageError("no file to convert: nothing matches the filter " + filter + hint);
  }
  return runs;
}

// Pairs the files of every run and names its units; two units of one output
// place are an error before anything is converted or written.
void pairRuns(std::vector<TRun>& runs, const TConvertOptions& options) {
  std::unordered_map<std::string, std::string> inputsOfUnit;  // upper-cased unit path -> inputs
  for (TRun& run : runs) {
    pairFiles(run.names, run.contexts, [&run](const std::string& replaced, const std::string& by) {
      tell(run.pathOf.at(replaced) + " is not converted: " + run.pathOf.at(by) +
           " takes its place in unit " + baseName(by));
    });
    for (auto& [key, context] : run.contexts) {
      const std::string unitPath =
          (fs::path(run.outDir) / (pairUnitName(options.prefix, key, options.suffix) + ".pas"))
              .string();
      const std::string inputs = run.inputsOf(*context);
      auto [other, added] = inputsOfUnit.try_emplace(upperCase(unitPath), inputs);
      if (!added)
        throw EUsageError(other->second + " and " + inputs + " would both be written as " +
                          unitPath + "; rename one of them or convert them apart");
    }
  }
}

std::string readStandardInput() {
  std::string bytes{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  if (std::cin.bad()) throw EFileError("cannot read standard input");
  return joinLinesCrLf(decodeText(bytes));
}

void warnIfNoText(const std::string& text, const std::string& path) {
  if (looksLikeNoText(text))
    tell("warning: " + path +
         " looks like no C text (NUL bytes: UTF-16 without a byte-order mark, or a binary file);"
         " converting it anyway");
}

// --- progress ------------------------------------------------------------------

// One line on a terminal that counts the files read; every message with -v.
// Inside a worker process a file read is told to the parent, which draws.
class TProgress {
 public:
  TProgress(const TConvertOptions& options, size_t runs, size_t files)
      : FVerbose(options.verbose),
        FRuns(runs),
        FFiles(files),
        FShowLine(!options.verbose && !options.quiet && (files > 1 || runs > 1) &&
                  isatty(STDERR_FILENO)) {}

  // A failing rule is told once, with its input, where the run ends.
  void report(const std::string& msg, bool isError) {
    if (FVerbose) {
      clearLine();
      tell(msg);
    }
    if (!isError && msg == "Done." && !tickWorker()) fileRead();
  }

  void fileRead() {
    ++FRead;
    if (!FShowLine) return;
    std::cerr << "\rquillon: " << FRead << "/" << FFiles << " files read";
    if (FRuns > 1) std::cerr << " in " << FRuns << " directories";
    std::cerr << std::flush;
    FLineShown = true;
  }

  void finish(size_t units) {
    if (!FShowLine) return;
    clearLine();
    tell(std::to_string(FRead) + " files read, " + std::to_string(units) + " units");
  }

  void clearLine() {
    if (FLineShown) std::cerr << "\r\033[K";
    FLineShown = false;
  }

 private:
  bool FVerbose;
  size_t FRuns;
  size_t FFiles;
  bool FShowLine;
  size_t FRead = 0;
  bool FLineShown = false;
};

// --- conversion ------------------------------------------------------------------

struct TRunInput {
  const TUserRules* rules;
  const std::vector<std::string>* includeUses;
  const std::vector<std::string>* excludeUses;
  std::vector<std::string> fileExts;
};

// The name a unit is saved and shown under: the pair's unit name, or the
// printed one for a typed text.
std::string unitFileName(const TFileContext& context) {
  if (!context.unitName.empty() || !context.unitPas) return context.unitName + ".pas";
  return context.unitPas->getUnitName() + ".pas";
}

void readRun(TRun& run, const TConvertOptions& options) {
  readPairedFiles(
      run.contexts, [&run](const std::string& name) { return run.pathOf.at(name); }, options.prefix,
      options.suffix, true, nullptr);
  for (auto& [key, context] : run.contexts)
    for (int side : {0, 1})
      if (!context->cppFiles[side].empty())
        warnIfNoText(context->cppCodes[side], run.pathOf.at(context->cppFiles[side]));
}

// Reads and converts one run; its results stay in its contexts (the unit
// models are let go once printed). Every failure names the run's input.
void convertRun(TRun& run, const TRunInput& input, const TConvertOptions& options,
                TProgress& progress) {
  try {
    if (!run.pathOf.empty()) readRun(run, options);
    genPascalUnits(
        run.contexts, input.rules->rules[0], input.rules->rules[1], input.rules->rules[2],
        *input.includeUses, *input.excludeUses,
        [&progress](const std::string& msg, bool isError, double) {
          progress.report(msg, isError);
        },
        input.fileExts);
  } catch (const ERuleFailed& failure) {
    progress.clearLine();
    const auto path = run.pathOf.find(failure.inputName);
    const std::string inputPath = path != run.pathOf.end() ? path->second : run.label;
    const std::string place = input.rules->place(failure.rule);
    throw EConversionFailed("while converting " + inputPath + ": " +
                            (place.empty() ? "" : place + ": ") + failure.report());
  } catch (const EFileError&) {
    progress.clearLine();
    throw;  // it names its file
  } catch (const std::bad_alloc&) {
    progress.clearLine();
    throw EFileError("out of memory while converting " + run.label);
  } catch (const std::exception& e) {
    progress.clearLine();
    throw EFileError(std::string(e.what()) + " (while converting " + run.label + ")");
  }
  for (auto& [key, context] : run.contexts)
    run.outputs.push_back({unitFileName(*context), !context->cppCodes[0].empty(), context->cppFiles,
                           context->noMicros, context->unPaseredTexts, std::move(context->pasText),
                           std::move(context->finalPas)});
  run.contexts.clear();
}

// --- runs in worker processes ------------------------------------------------------

void putText(std::string& out, const std::string& text) {
  const uint64_t size = text.size();
  out.append(reinterpret_cast<const char*>(&size), sizeof size).append(text);
}

std::string takeText(const std::string& in, size_t& pos) {
  uint64_t size = 0;
  std::memcpy(&size, in.data() + pos, sizeof size);
  pos += sizeof size;
  std::string text = in.substr(pos, size);
  pos += size;
  return text;
}

std::string packOutputs(const std::vector<TUnitOutput>& outputs) {
  std::string out;
  for (const TUnitOutput& unit : outputs) {
    putText(out, unit.file);
    putText(out, unit.hasHeader ? "1" : "");
    for (const auto* pair : {&unit.cppFiles, &unit.noMicros, &unit.unPaseredTexts})
      for (const std::string& text : *pair)
        putText(out, text);
    putText(out, unit.pasText);
    putText(out, unit.finalPas);
  }
  return out;
}

std::vector<TUnitOutput> unpackOutputs(const std::string& in) {
  std::vector<TUnitOutput> outputs;
  for (size_t pos = 0; pos < in.size();) {
    TUnitOutput unit;
    unit.file = takeText(in, pos);
    unit.hasHeader = !takeText(in, pos).empty();
    for (auto* pair : {&unit.cppFiles, &unit.noMicros, &unit.unPaseredTexts})
      for (std::string& text : *pair)
        text = takeText(in, pos);
    unit.pasText = takeText(in, pos);
    unit.finalPas = takeText(in, pos);
    outputs.push_back(std::move(unit));
  }
  return outputs;
}

// Converts the runs in up to `jobs` worker processes; the same results and
// the same first failure (in run order) as converting them one by one.
void convertInWorkers(std::vector<TRun>& runs, const TRunInput& input,
                      const TConvertOptions& options, TProgress& progress) {
  std::vector<uint64_t> costs;
  for (const TRun& run : runs)
    costs.push_back(run.bytes);
  const std::vector<TWorkResult> results = runInWorkers(
      costs, options.jobs,
      [&](size_t i, std::string& data) {
        try {
          convertRun(runs[i], input, options, progress);
          data = packOutputs(runs[i].outputs);
          return 0;
        } catch (const EConversionFailed& e) {
          data = e.what();
          return 1;
        } catch (const std::exception& e) {
          data = e.what();
          return 2;
        }
      },
      [&progress] { progress.fileRead(); });
  for (size_t i = 0; i < runs.size(); ++i) {
    if (results[i].status == 1) throw EConversionFailed(results[i].data);
    if (results[i].died) throw EFileError(results[i].data + " while converting " + runs[i].label);
    if (results[i].status != 0) throw EFileError(results[i].data);
    runs[i].outputs = unpackOutputs(results[i].data);
    runs[i].contexts.clear();
  }
}

// --- output --------------------------------------------------------------------

std::string emittedText(const TUnitOutput& unit, const std::string& emit) {
  if (emit == "mid") return unit.pasText;
  if (emit == "c") return unit.noMicros[unit.hasHeader ? 0 : 1];
  return unit.finalPas;
}

std::string shownUnitPath(const TRun& run, const TUnitOutput& unit) {
  return (fs::path(run.outDir) / unit.file).string();
}

void writeJson(const std::vector<TRun>& runs) {
  nlohmann::json units = nlohmann::json::array();
  for (const TRun& run : runs)
    for (const TUnitOutput& unit : run.outputs) {
      const std::string unitPath = shownUnitPath(run, unit);
      units.push_back({
          {"unitName", unitPath.substr(0, unitPath.size() - 4)},
          {"cppFiles", unit.cppFiles},
          {"noMicros", unit.noMicros},
          {"pasText", unit.pasText},
          {"finalPas", unit.finalPas},
          {"unPaseredTexts", unit.unPaseredTexts},
      });
    }
  writeOut(units.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n');
}

void writeStandardOutput(const std::vector<TRun>& runs, const std::string& emit) {
  if (emit == "json") return writeJson(runs);
  const bool headed = runs.size() > 1 || runs[0].outputs.size() > 1;
  for (const TRun& run : runs)
    for (const TUnitOutput& unit : run.outputs) {
      if (headed) writeOut("// " + shownUnitPath(run, unit) + "\r\n");
      writeOut(emittedText(unit, emit));
    }
}

void makeDirectory(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir))
    throw EFileError("cannot create directory " + dir.string() +
                     (ec ? ": " + ec.message() : ": a file is in the way"));
}

void writeUnits(const std::vector<TRun>& runs, const TConvertOptions& options) {
  for (const TRun& run : runs) {
    const fs::path dir = fs::path(options.outDir) / run.outDir;
    makeDirectory(dir);
    for (const TUnitOutput& unit : run.outputs) {
      const bool written =
          saveTextFile(dir.string(), unit.file, unit.finalPas, options.backup, true);
      if (options.verbose) tell((written ? "wrote " : "unchanged ") + (dir / unit.file).string());
    }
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
  const TUserRules rules = loadUserRules(options, settings);
  const std::vector<std::string> includeUses = listLines(options.includeUsesFile, settings.mmUses);
  const std::vector<std::string> excludeUses =
      listLines(options.excludeUsesFile, settings.mmUnUses);

  std::vector<TRun> runs;
  if (fromStandardInput) {
    TRun typed;
    typed.label = "standard input";
    auto context = std::make_unique<TFileContext>();
    context->cppCodes[0] = readStandardInput();
    warnIfNoText(context->cppCodes[0], typed.label);
    typed.contexts.insert({"", std::move(context)});
    runs.push_back(std::move(typed));
  } else {
    runs = collectRuns(options, filter);
    pairRuns(runs, options);
    measureRuns(runs);
  }

  gPrintCCode = options.printC.value_or(settings.printCcode);
  gAutoFree = options.autoFree || settings.autoFree;
  size_t files = 0;
  for (const TRun& run : runs)
    files += std::max<size_t>(run.names.size(), 1);
  TProgress progress(options, runs.size(), files);
  const TRunInput input{&rules, &includeUses, &excludeUses, fileExtensions(filter)};
  if (options.jobs > 1 && runs.size() > 1) {
    convertInWorkers(runs, input, options, progress);
  } else {
    for (TRun& run : runs)
      convertRun(run, input, options, progress);
  }
  size_t units = 0;
  for (const TRun& run : runs)
    units += run.outputs.size();
  progress.finish(units);

  if (options.outDir.empty()) {
    writeStandardOutput(runs, options.emit);
    flushOut();
  } else {
    writeUnits(runs, options);
  }
  return exitDone;
}

}  // namespace

int runConvert(const TConvertOptions& options) {
  try {
    return convert(options);
  } catch (const EConversionFailed& e) {
    tell(e.what());
    return exitConversionFailed;
  } catch (const std::bad_alloc&) {
    tell("out of memory");
  } catch (const std::exception& e) {
    tell(e.what());
  }
  return exitBadUsage;
}

}  // namespace quillon
