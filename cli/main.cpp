// The quillon command line.
#include <algorithm>
#include <csignal>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>

#include "cli/convert_command.h"

namespace {

void addConvertOptions(CLI::App& convert, quillon::TConvertOptions& options) {
  convert.add_option("PATH", options.paths, "C/C++ files and directories; - reads standard input")
      ->required();
  convert.add_option("-o,--out", options.outDir, "write each unit to DIR/<unit>.pas")
      ->type_name("DIR");
  convert.add_flag("-r,--recursive", options.recursive,
                   "convert every directory of the trees given, each as a run of its own; with "
                   "--out, units go to the same folders under DIR");
  options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  convert
      .add_option("-j,--jobs", options.jobs,
                  "convert up to N directories at once, in worker processes (default: the "
                  "number of cores)")
      ->type_name("N")
      ->check(CLI::Range(1, 256));
  convert.add_flag("--backup", options.backup,
                   "keep a replaced unit as <name>.<yyyymmddhhnnss>.orig");
  convert.add_option("--emit", options.emit, "what goes to standard output")
      ->check(CLI::IsMember({"final", "mid", "c", "json"}))
      ->type_name("WHAT");
  convert
      .add_option("--settings", options.settingsFile,
                  "take filter, rules, uses lists and options from a workbench settings file")
      ->type_name("FILE");
  convert.add_option("--rules1", options.rulesFiles[0], "rules for the original C text")
      ->type_name("FILE");
  convert.add_option("--rules2", options.rulesFiles[1], "rules for the C text after rules 1")
      ->type_name("FILE");
  convert.add_option("--rules3", options.rulesFiles[2], "rules for the printed Pascal")
      ->type_name("FILE");
  convert.add_option("--include-uses", options.includeUsesFile, "unit names to add to uses")
      ->type_name("FILE");
  convert.add_option("--exclude-uses", options.excludeUsesFile, "unit names to keep out of uses")
      ->type_name("FILE");
  convert.add_option("--filter", options.filter, "file masks for directories, separated by ;")
      ->type_name("MASKS");
  convert.add_option("--prefix", options.prefix, "unit-name prefix")->type_name("TEXT");
  convert.add_option("--suffix", options.suffix, "unit-name suffix (default .pas)")
      ->type_name("TEXT");
  convert.add_flag("--print-c,!--no-print-c", options.printC, "echo the C text as comments");
  convert.add_flag("--auto-free", options.autoFree, "hold objects through auto-free references");
  convert.add_flag("-v,--verbose", options.verbose, "print every progress message");
  convert.add_flag("-q,--quiet", options.quiet, "print errors only");
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit makes a write fail with an error the command reports,
  // instead of killing it half-way through a unit.
  std::signal(SIGXFSZ, SIG_IGN);
  CLI::App app{"Converts C and C++ source into Object Pascal units.", "quillon"};
  app.set_version_flag("--version", std::string("quillon ") + QUILLON_VERSION);
  app.require_subcommand(1);
  quillon::TConvertOptions options;
  CLI::App* convert = app.add_subcommand("convert", "convert C/C++ files into Pascal units");
  addConvertOptions(*convert, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? quillon::exitDone : quillon::exitBadUsage;
  } catch (const std::exception& e) {
    std::cerr << "quillon: " << e.what() << '\n';
    return quillon::exitBadUsage;
  }
  return quillon::runConvert(options);
}
