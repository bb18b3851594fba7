// Reading the setup script's text into a SetupScript.
#include "setup_script.h"

namespace setup {

int readSetupScript(const std::string& text, const std::string& fileName, SetupScript* script,
                    std::vector<std::string>* errors) {
  (void)text;
  *script = SetupScript();
  errors->clear();
  errors->push_back(fileName + ":1: the script reader is not written yet");
  return ScriptBad;
}

}  // namespace setup
