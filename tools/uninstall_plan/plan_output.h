// The two forms of a plan: plain text that reads like the details dialog,
// and JSON for scripts. Both say the same things.
#ifndef TOOLS_UNINSTALL_PLAN_PLAN_OUTPUT_H
#define TOOLS_UNINSTALL_PLAN_PLAN_OUTPUT_H

#include "plan_model.h"

#include <string>

namespace uninstall_plan {

// Lines end in CR LF, as on the system the plan is for.
std::string planText(const UninstallPlan& plan);

// One JSON object; texts are turned from the ANSI code page into Unicode.
std::string planJson(const UninstallPlan& plan);

// The words for a verdict: a short token for JSON and a phrase for text.
struct VerdictWords {
  int code;
  const char* token;
  const char* phrase;
};

const VerdictWords& sharedFateWords(int fate);
const VerdictWords& restoreWords(int reason);
const VerdictWords& removalWords(int outcome);
const VerdictWords& keyWords(int verdict);
const VerdictWords& valueWords(int verdict);
const VerdictWords& recordWords(int result);

}  // namespace uninstall_plan

#endif
