// The texts of the welcome and finish pages: what a setup installs.
#include "wizard/wizard_texts.h"

#include <gtest/gtest.h>

namespace {

using namespace setup_wizard;

// The counts mix plural and singular so that both wordings are checked: 7 files and 2 system files
// against 1 shared file and 1 registry key. The 2048 bytes are 2 * 1024, which the page shows as
// "2.0 KB".
InstallSummary fullSummary() {
  InstallSummary summary;
  summary.productName = "Veltra Mod";
  summary.productVersion = "1.0";
  summary.publisher = "Veltra Team";
  summary.files = 7;
  summary.fileBytes = 2048;
  summary.sharedFiles = 1;
  summary.systemFiles = 2;
  summary.registryKeys = 1;
  return summary;
}

TEST(WizardTexts, WelcomeAndFinishListWhatIsInstalled) {
  const InstallSummary full = fullSummary();
  // Publisher, shared files, system files and registry keys stay at the defaults of
  // InstallSummary; the welcome text must then leave out their wording altogether instead of
  // listing zeros.
  InstallSummary bare;
  bare.productName = "Bare";
  bare.productVersion = "0.1";
  bare.files = 1;
  bare.fileBytes = 1;
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // The "\r\n" after "1 registry key" pins the singular, because "1 registry keys" would not
  // match.
  const Case cases[] = {
      {"welcome, everything",
       welcomeText(full),
       {"installs Veltra Mod 1.0 by Veltra Team", "7 files (2.0 KB) in the mod's folder",
        "1 shared file in", "2 system files replaced (the old ones are", "1 registry key\r\n", "an uninstaller"},
       {}},
      {"welcome, files only",
       welcomeText(bare),
       {"installs Bare 0.1 on this computer", "1 file (1 byte)"},
       {" by ", "shared", "system file", "registry"}},
      {"finish",
       finishText(full, "C:\\Games\\Vormag\\Veltra"),
       {"Veltra Mod 1.0 has been installed into C:\\Games\\Vormag\\Veltra", "7 files",
        "uninstall.exe"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parts are looked up independently, so their order in the text is not checked.
    for (const std::string& part : c.present)
      EXPECT_NE(std::string::npos, c.text.find(part)) << c.text;
    for (const std::string& part : c.absent)
      EXPECT_EQ(std::string::npos, c.text.find(part)) << c.text;
  }
}

}  // namespace
