/*
 * Both kinds of run end in convert, which sets the process-wide switches and hands the parsed rule
 * lists and uses lists to genPascalUnits. convertCheckedFiles first pairs the checked files into
 * contexts that persist between runs and re-reads only what changed, skipping the conversion when
 * nothing did. convertText builds a single fresh context. contextOfFile and saveAllUnits read the
 * contexts afterwards.
 */
#include "workbench/runs.h"

#include "model/element.h"
#include "workbench/file_pairing.h"
#include "workbench/text_files.h"

namespace quillon {

namespace {

// The conversion's switches are process-wide; a run sets them from what it
// was given, so only the one running conversion ever reads them.
void convert(TFileContexts& contexts, const TRunInput& input, const TOnProgress& onProgress) {
  // The switches are set immediately before genPascalUnits, so every run uses its own input's
  // values.
  gPrintCCode = input.printC;
  gAutoFree = input.autoFree;
  // keepAll is false, so only usable rules reach the conversion.
  genPascalUnits(contexts, parseRepRecs(input.rules1, false), parseRepRecs(input.rules2, false),
                 parseRepRecs(input.rules3, false), input.includeUses, input.excludeUses,
                 onProgress, fileExtensions(input.filter));
}

}  // namespace

void convertCheckedFiles(TFileContexts& contexts, const TFileRun& run, const TRunInput& input,
                         const TOnProgress& onProgress, const TNote& note) {
  // Clearing the contexts forces every pair to be read afresh.
  if (run.rebuild) contexts.clear();
  pairFiles(run.checkedFiles, contexts, [&](const std::string& replaced, const std::string& by) {
    note(run.openDir + replaced + " is not converted: " + run.openDir + by +
         " takes its place in unit " + baseName(by));
  });
  // The editor's text is taken with the line ends every file is read with.
  const TEditorText editor{run.editorFile, joinLinesCrLf(run.editorText)};
  const bool changed = readPairedFiles(
      contexts, [&run](const std::string& name) { return run.openDir + name; }, run.prefix,
      run.suffix, false, note, run.editorFile.empty() ? nullptr : &editor);
  // When nothing changed, the contexts keep the previous run's results untouched.
  if (changed)
    convert(contexts, input, onProgress);
  else
    note("no files changed");
}

TFileContexts convertText(const std::string& text, const std::string& unitName,
                          const TRunInput& input, const TOnProgress& onProgress) {
  TFileContexts contexts;
  auto context = std::make_unique<TFileContext>();
  context->cppCodes[0] = joinLinesCrLf(text);
  context->unitName = unitName;
  // The key is unitName itself, so contextOfFile finds this context only when baseName of the
  // asked name equals it.
  contexts.insert({unitName, std::move(context)});
  convert(contexts, input, onProgress);
  return contexts;
}

TFileContext* contextOfFile(const TFileContexts& contexts, const std::string& fileName) {
  // The lookup key is baseName(fileName); null when no context has that key.
  auto found = contexts.find(baseName(fileName));
  return found == contexts.end() ? nullptr : found->second.get();
}

bool saveAllUnits(const TFileContexts& contexts, const std::string& saveDir, bool backup,
                  const TNote& note) {
  bool saved = true;
  for (const auto& [key, context] : contexts) {
    // Each unit has its own try block, so one failed save does not stop the rest.
    try {
      saveTextFile(saveDir, context->unitName + ".pas", context->finalPas, backup, true);
    } catch (const EFileError& e) {
      note(e.what());
      saved = false;
    }
    // This note follows each unit, including one whose save failed, after the error message.
    note("check and save file: " + context->unitName);
  }
  return saved;
}

}  // namespace quillon
