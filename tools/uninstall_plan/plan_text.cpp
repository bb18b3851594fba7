// The plain form of a plan.
#include "plan_output.h"

#include "phases/file_removal.h"
#include "phases/shared_count.h"
#include "phases/shared_files.h"
#include "record/uninstall_record.h"
#include "run/run_texts.h"

#include <stdio.h>

namespace uninstall_plan {

namespace {

// An unsigned long has 32 bits on Windows, so the longest text is "4294967295": ten digits and a
// terminator, which fit the 16 bytes.
std::string number(unsigned long value) {
  char text[16];
  snprintf(text, sizeof text, "%lu", value);
  return text;
}

// "error 32: The process cannot access the file ..." as the system words it.
std::string errorText(DWORD error) {
  std::string text = "error " + number(error);
  char message[512];
  // FORMAT_MESSAGE_IGNORE_INSERTS leaves placeholders such as %1 in the message as they are; it is
  // needed because no arguments are passed for them. When the call returns 0 there is no usable
  // message, and the result is just "error N".
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, error, 0, message, sizeof message, nullptr);
  // System messages usually end with a period and CR LF. These are cut off because callers put the
  // text in parentheses in the middle of a line. The length test stands first so that a message
  // trimmed to nothing is not read before its start.
  while (length > 0 && (message[length - 1] == '\r' || message[length - 1] == '\n' ||
                        message[length - 1] == ' ' || message[length - 1] == '.')) {
    --length;
  }
  if (length > 0) text += ": " + std::string(message, length);
  return text;
}

// Gathers the report in memory. line() adds CR LF to what it is given, while text appended to out
// directly gets no line end.
struct Text {
  std::string out;
  void line(const std::string& text) { out += text + "\r\n"; }
};

void header(const UninstallPlan& plan, Text& t) {
  t.line("Uninstall plan for " + plan.productName);
  t.line("Uninstaller: " + plan.uninstallerPath);
  t.line("Nothing has been changed. A silent run would do as follows.");
  t.line("");
  if (plan.runsPreUninstallProgram) {
    t.line("Pre-uninstall program: " + plan.preUninstallProgram + " (mode " +
           plan.preUninstallMode + ") runs first; its exit code 0 cancels the uninstallation.");
  } else {
    t.line("Pre-uninstall program: none runs.");
  }
  if (plan.anotherRunActive) {
    t.line("Another uninstaller for this product is running now: a run would stop at once.");
  }
  // Each test relies on the ones before it: probeRuns is looked at only on an NT-family system,
  // and probeStopsRun only when a probe runs at all, so "passes" is left for a probe that ran and
  // did not stop the run.
  if (plan.platformId != VER_PLATFORM_WIN32_NT) {
    t.line("Registry privilege check: none on a 9x-family system.");
  } else if (!plan.probeRuns) {
    t.line("Registry privilege check: none, the record's Registry section is empty.");
  } else if (plan.probeStopsRun) {
    t.line("Registry privilege check: fails. The run would stop before removing anything.");
  } else {
    t.line("Registry privilege check: passes.");
  }
}

void sharedFiles(const UninstallPlan& plan, Text& t) {
  t.line("");
  t.line("Shared files:");
  if (plan.shared.empty()) {
    t.line("  none listed");
    return;
  }
  // There is no return here, unlike in the empty case: the listed files still follow the notice.
  if (!plan.sharedKeyOpens) {
    t.line("  The use counts (HKLM\\" + std::string(kSharedDllsKey) + ") cannot be opened for");
    t.line("  reading and writing (" + errorText(plan.sharedKeyError) + "): the phase is skipped");
    t.line("  and every shared file stays.");
  }
  for (const SharedPlanItem& item : plan.shared) {
    t.line("  " + item.path);
    // For such an entry the count, the silent fate and the file state are not looked at; the
    // phrase alone is printed.
    if (item.fate == SharedNotAPath) {
      t.line("    " + std::string(sharedFateWords(item.fate).phrase));
      continue;
    }
    // Any reading other than missing or read is worded as unreadable, so a newly added reading
    // code would end up there until it gets its own case.
    std::string count = item.countReading == CountMissing ? "no use count"
                        : item.countReading == CountRead  ? "use count " + number(item.useCount)
                                                          : "use count unreadable";
    std::string fate = sharedFateWords(item.fate).phrase;
    // The silent run is mentioned only where it differs. With a count of 1, fate SharedAsk and
    // silentFate SharedRemove, the line becomes "use count 1; unused: the user is asked whether to
    // remove it; a silent run removes it".
    if (item.silentFate != item.fate) {
      fate += item.silentFate == SharedRemove
                  ? std::string("; a silent run removes it")
                  : "; in a silent run: " + std::string(sharedFateWords(item.silentFate).phrase);
    }
    std::string file = item.fileExists ? "" : "; the file is not there";
    // A delete error is worth printing only for a file that is there and that a silent run would
    // remove. For a missing file the note from the line above stands.
    if (item.fileExists && item.silentFate == SharedRemove && item.deleteError != 0) {
      file = "; deleting the file would fail (" + errorText(item.deleteError) + ")";
    }
    t.line("    " + count + "; " + fate + file);
  }
}

void backups(const UninstallPlan& plan, Text& t) {
  t.line("");
  t.line("Backups (what a Yes to the backup question does; No and silent runs delete every copy):");
  if (!plan.backupsActedOn) {
    t.line("  none: no question, nothing done");
    return;
  }
  for (const BackupPlanItem& item : plan.backups) {
    t.line("  " + item.backupPath + " -> " + item.targetPath);
    std::string what = restoreWords(item.why).phrase;
    if (!item.backupExists) what += "; the backup copy is not there";
    // copyError counts only for a backup that a Yes would restore; for the others no copy is made,
    // so the field is ignored.
    if (item.restoreOnYes && item.copyError != 0) {
      what += "; the copy back would fail (" + errorText(item.copyError) +
              "): the backup copy is kept and listed";
    }
    t.line("    " + what);
  }
}

// exists describes the disk now and goneByThen the moment the step is reached, so both can be
// true: a read-only file taken by an earlier step reads "exists, read-only, removed by an earlier
// step". A path that is not there now gets no further words.
std::string fileState(bool exists, bool goneByThen, bool isDirectory, bool readOnly) {
  if (!exists) return "not there";
  std::string state = "exists";
  if (isDirectory) state += ", a folder";
  if (readOnly) state += ", read-only";
  if (goneByThen) state += ", removed by an earlier step";
  return state;
}

std::string outcome(int result, DWORD error) {
  std::string text = removalWords(result).phrase;
  // The error is read only for ItemNotRemoved; with any other result the argument has no effect.
  if (result == ItemNotRemoved) text += " (" + errorText(error) + ")";
  return text;
}

void files(const UninstallPlan& plan, Text& t) {
  t.line("");
  t.line("Files:");
  // No return after an empty list, because the directories still have to be printed.
  if (plan.files.empty()) t.line("  none listed");
  for (const FilePlanItem& item : plan.files) {
    t.line("  " + item.line + ": " +
           fileState(item.exists, item.goneByThen, item.isDirectory, item.readOnly) + "; " +
           (item.goneByThen ? std::string("nothing left to do") : outcome(item.outcome, item.removeError)));
  }
  t.line("");
  t.line("Directories:");
  if (plan.directories.empty()) t.line("  none listed");
  for (const DirectoryPlanItem& item : plan.directories) {
    // The two false arguments keep the words for a folder and for read-only out of this list,
    // where every entry is meant to be a directory.
    std::string state = fileState(item.exists, item.goneByThen, false, false);
    // What is left inside is told only for a directory that still stands when its step comes. If
    // it is neither empty by then nor has named leftovers, nothing is added.
    if (item.exists && !item.goneByThen) {
      if (item.emptyByThen) {
        state += ", empty by then";
      } else if (!item.leftovers.empty()) {
        std::string names;
        // The separator is chosen before the name is appended, so the first name gets none:
        // "a.txt" and "b.txt" give "a.txt, b.txt".
        for (const std::string& name : item.leftovers) names += (names.empty() ? "" : ", ") + name;
        state += ", still holding " + names;
      }
    }
    t.line("  " + item.line + ": " + state + "; " + outcome(item.outcome, item.removeError));
  }
}

void registry(const UninstallPlan& plan, Text& t) {
  t.line("");
  t.line("Registry:");
  if (plan.registryEmpty) {
    t.line("  nothing listed");
    return;
  }
  // A damaged section still gets its key list, since the walk may have reached some keys before
  // the problem.
  if (plan.registryMalformed) {
    t.line("  The section cannot be read whole (" + plan.registryProblem +
           "); the keys the walk reaches:");
  }
  for (const RegistryPlanItem& item : plan.registry) {
    // The parentheses select the constructor that repeats a character: depth 0 gives 2 spaces,
    // depth 2 gives 6.
    std::string indent(2 + 2 * item.depth, ' ');
    std::string state = item.exists ? "exists" : "not there";
    if (item.isValue) {
      // An empty name denotes the key's default value. Real names are quoted, so a value actually
      // called (default) can be told apart from it.
      std::string name = item.valueName.empty() ? "(default)" : "\"" + item.valueName + "\"";
      t.line(indent + "value " + name + ": " + state + "; " + valueWords(item.verdict).phrase);
      continue;
    }
    std::string verdict = keyWords(item.verdict).phrase;
    if (item.verdict == KeyKeptBySubkeys) verdict += " (" + item.subkey + ")";
    if (item.readOnlyOpen) state += ", opened read-only";
    t.line(indent + item.keyPath + ": " + state + "; " + verdict);
  }
}

void selfDeletion(const UninstallPlan& plan, Text& t) {
  t.line("");
  // takeUninstallPlan sets this flag only on an NT-family system, so a 9x-family system always
  // falls through to the last branch.
  if (plan.deferredDeleteAccepted) {
    t.line("Self-deletion (unless /NOREMOVE): the system deletes the uninstaller at its next start.");
  } else if (plan.platformId == VER_PLATFORM_WIN32_NT) {
    t.line("Self-deletion (unless /NOREMOVE): the system would refuse the deferred delete to this");
    t.line("user; the entry goes into wininit.ini, which this system never reads: the uninstaller");
    t.line("stays.");
  } else {
    t.line("Self-deletion (unless /NOREMOVE): the entry goes into wininit.ini.");
  }
}

void report(const UninstallPlan& plan, Text& t) {
  t.line("");
  if (stopsBeforeRemoval(plan)) {
    t.line("Final report: none. The run stops before removing anything; the lines above say");
    t.line("what it would do once it gets past that.");
    return;
  }
  // Empty details text is the sign that no step failed; the same flag picks the final message and
  // decides whether the details are printed.
  bool anyFailures = !plan.detailsText.empty();
  ByteBuffer final;
  buildFinalReport(anyFailures, final);
  std::string message(final.asText());
  // The message may span several lines but is printed on one. Each pass turns one LF into a space,
  // which the next search cannot find again, so the loop ends.
  for (size_t at; (at = message.find('\n')) != std::string::npos;) message.replace(at, 1, " ");
  t.line("Final report: " + message);
  if (anyFailures) t.out += plan.detailsText;
  if (!plan.failedFilesOnRestore.empty()) {
    t.line("");
    t.line("After a Yes to the backup question, also listed as not deleted:");
    t.out += plan.failedFilesOnRestore;
  }
}

}  // namespace

// The sections are printed in the order the run takes its steps. When the record could not be
// read, only the path and the result are filled in, so one line is printed and the rest of the
// plan is not touched.
std::string planText(const UninstallPlan& plan) {
  Text t;
  if (plan.recordResult != RecordRead) {
    t.line(plan.uninstallerPath + ": " + recordWords(plan.recordResult).phrase);
    return t.out;
  }
  header(plan, t);
  sharedFiles(plan, t);
  backups(plan, t);
  files(plan, t);
  registry(plan, t);
  selfDeletion(plan, t);
  report(plan, t);
  return t.out;
}

}  // namespace uninstall_plan
