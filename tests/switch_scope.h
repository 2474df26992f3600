// Process-wide switches (gAutoFree, gPrintCCode, noBackslashEscapes) set for
// one test and restored however the test ends.
#pragma once

namespace quillon {

class TSwitchScope {
 public:
  TSwitchScope(bool& aSwitch, bool value) : FSwitch(aSwitch), FSaved(aSwitch) { aSwitch = value; }
  ~TSwitchScope() { FSwitch = FSaved; }
  TSwitchScope(const TSwitchScope&) = delete;
  TSwitchScope& operator=(const TSwitchScope&) = delete;

 private:
  bool& FSwitch;
  bool FSaved;
};

}  // namespace quillon
