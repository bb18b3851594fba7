// The JSON form of a plan. Texts are ANSI bytes; they are turned into
// Unicode through the ANSI code page and written as \u escapes where they
// are not plain ASCII, so the output is pure ASCII and valid on any code page.
#include "plan_output.h"

#include "phases/shared_count.h"

#include <stdio.h>

namespace uninstall_plan {

namespace {

// Turns a finished plan into one JSON object. planJson opens the outer object and passes a single
// Json writer to one helper per section; each helper appends its members to the same string, so
// the order of calls is the order of the output. The writer keeps no stack of brackets: commas
// depend on one shared flag, and every open needs its matching close from the caller.
struct Json {
  std::string out;
  bool first = true;  // no comma before the next member

  void raw(const std::string& text) { out += text; }
  void separator() {
    if (!first) out += ",";
    first = false;
  }
  // Writes a quoted string. Control characters such as CR and LF fall outside the plain range and
  // so become escapes, which JSON requires.
  void string(const std::string& text) {
    out += '"';
    std::wstring wide;
    // MultiByteToWideChar treats a length of 0 as an error, and wide[0] needs at least one
    // element, so an empty text skips the conversion and comes out as two quotes.
    if (!text.empty()) {
      // The first call only measures. Because the length is passed explicitly, the count includes
      // no terminating null and none ends up in the output.
      int count = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0);
      wide.resize(count);
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], count);
    }
    // wchar_t is a UTF-16 unit on Windows. A character beyond the 16-bit range arrives as two
    // surrogates and is written as two escapes, which is how JSON spells it.
    for (wchar_t c : wide) {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
      } else if (c >= 0x20 && c < 0x7F) {
        out += static_cast<char>(c);
      } else {
        // An escape is six characters plus the null, so eight bytes are enough for any 16-bit
        // unit.
        char escape[8];
        snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
        out += escape;
      }
    }
    out += '"';
  }
  // Writes the comma, if one is due, and the name. Exactly one value must follow, written without
  // another separator call.
  void key(const char* name) {
    separator();
    string(name);
    out += ':';
  }
  void member(const char* name, const std::string& value) {
    key(name);
    string(value);
  }
  // Without this overload a string literal would pick the bool one, since pointer to bool is a
  // built-in conversion and is preferred to building a std::string; the verdict tokens would then
  // print as true.
  void member(const char* name, const char* value) { member(name, std::string(value)); }
  void member(const char* name, bool value) {
    key(name);
    out += value ? "true" : "false";
  }
  // DWORD is unsigned long on Windows, at most 4294967295, so ten digits and the null fit. Fields
  // of other integer types are cast at the call to choose this overload.
  void member(const char* name, unsigned long value) {
    key(name);
    char text[16];
    snprintf(text, sizeof text, "%lu", value);
    out += text;
  }
  void open(char bracket) {
    out += bracket;
    first = true;
  }
  // The container just closed is itself an element of the one around it, so whatever follows needs
  // a comma, even when the closed one was empty.
  void close(char bracket) {
    out += bracket;
    first = false;
  }
  void openMember(const char* name, char bracket) {
    key(name);
    open(bracket);
  }
  // Array elements have no key to write their comma, so it is written here.
  void openItem() {
    separator();
    open('{');
  }
  // A failure list's lines as an array.
  void lines(const char* name, const std::string& list) {
    openMember(name, '[');
    size_t start = 0;
    // Each entry ends at its CR LF: a list of a, CR LF, b, CR LF gives two elements, and the empty
    // rest after the last pair gives none. An empty list becomes an empty array.
    for (size_t end; (end = list.find("\r\n", start)) != std::string::npos; start = end + 2) {
      separator();
      string(list.substr(start, end - start));
    }
    close(']');
  }
};

const char* countReadingToken(int reading) {
  return reading == CountRead ? "read" : reading == CountMissing ? "missing" : "unreadable";
}

void shared(const UninstallPlan& plan, Json& j) {
  j.openMember("shared", '{');
  j.member("countsOpen", plan.sharedKeyOpens);
  // Zero when the key opened, and also when the Shared section is empty and no open was tried;
  // countsOpen is false in that second case.
  j.member("countsOpenError", static_cast<unsigned long>(plan.sharedKeyError));
  j.openMember("items", '[');
  for (const SharedPlanItem& item : plan.shared) {
    j.openItem();
    j.member("path", item.path);
    j.member("countReading", countReadingToken(item.countReading));
    j.member("useCount", static_cast<unsigned long>(item.useCount));
    j.member("fate", sharedFateWords(item.fate).token);
    j.member("silentFate", sharedFateWords(item.silentFate).token);
    j.member("fileExists", item.fileExists);
    j.member("deleteError", static_cast<unsigned long>(item.deleteError));
    j.close('}');
  }
  j.close(']');
  j.close('}');
}

void backups(const UninstallPlan& plan, Json& j) {
  j.openMember("backups", '{');
  j.member("actedOn", plan.backupsActedOn);
  j.openMember("items", '[');
  for (const BackupPlanItem& item : plan.backups) {
    j.openItem();
    j.member("backup", item.backupPath);
    j.member("target", item.targetPath);
    j.member("backupExists", item.backupExists);
    j.member("restoreOnYes", item.restoreOnYes);
    j.member("why", restoreWords(item.why).token);
    // Zero also when no restore was decided, so it has meaning only together with restoreOnYes.
    j.member("copyError", static_cast<unsigned long>(item.copyError));
    j.member("discardError", static_cast<unsigned long>(item.discardError));
    j.close('}');
  }
  j.close(']');
  j.close('}');
}

// Adds two members, files and directories, straight to the object the caller has open, with no
// object of its own around them.
void files(const UninstallPlan& plan, Json& j) {
  j.openMember("files", '[');
  for (const FilePlanItem& item : plan.files) {
    j.openItem();
    j.member("path", item.line);
    j.member("exists", item.exists);
    j.member("isDirectory", item.isDirectory);
    j.member("readOnly", item.readOnly);
    // Derived from the predicted delete error; the plan item has no separate field for it.
    j.member("heldOpen", item.removeError == ERROR_SHARING_VIOLATION);
    j.member("goneByThen", item.goneByThen);
    j.member("outcome", removalWords(item.outcome).token);
    j.member("error", static_cast<unsigned long>(item.removeError));
    j.close('}');
  }
  j.close(']');
  j.openMember("directories", '[');
  for (const DirectoryPlanItem& item : plan.directories) {
    j.openItem();
    j.member("path", item.line);
    j.member("exists", item.exists);
    j.member("goneByThen", item.goneByThen);
    j.member("emptyByThen", item.emptyByThen);
    j.openMember("leftovers", '[');
    for (const std::string& name : item.leftovers) {
      j.separator();
      j.string(name);
    }
    j.close(']');
    j.member("outcome", removalWords(item.outcome).token);
    j.member("error", static_cast<unsigned long>(item.removeError));
    j.close('}');
  }
  j.close(']');
}

void registry(const UninstallPlan& plan, Json& j) {
  j.openMember("registry", '{');
  j.member("empty", plan.registryEmpty);
  j.member("malformed", plan.registryMalformed);
  j.member("problem", plan.registryProblem);
  j.openMember("items", '[');
  for (const RegistryPlanItem& item : plan.registry) {
    j.openItem();
    j.member("kind", item.isValue ? "value" : "key");
    j.member("key", item.keyPath);
    // Present for values only. An empty string here is the default value, which a missing member
    // could not express.
    if (item.isValue) j.member("name", item.valueName);
    j.member("flag", static_cast<unsigned long>(item.flag));
    j.member("exists", item.exists);
    // The two verdict enums reuse the same numbers: 4 is KeyDeleteFails for a key but
    // ValueNotReached for a value. isValue must therefore choose the word table.
    j.member("verdict", item.isValue ? valueWords(item.verdict).token : keyWords(item.verdict).token);
    if (!item.isValue) j.member("readOnlyOpen", item.readOnlyOpen);
    if (!item.subkey.empty()) j.member("subkey", item.subkey);
    j.close('}');
  }
  j.close(']');
  j.close('}');
}

}  // namespace

std::string planJson(const UninstallPlan& plan) {
  Json j;
  j.open('{');
  j.member("uninstaller", plan.uninstallerPath);
  j.member("record", recordWords(plan.recordResult).token);
  // With any other result the object ends after uninstaller and record, so a script must check
  // record before it reads further members.
  if (plan.recordResult == 1) {
    j.member("product", plan.productName);
    j.openMember("preUninstall", '{');
    j.member("mode", plan.preUninstallMode);
    j.member("program", plan.preUninstallProgram);
    j.member("runs", plan.runsPreUninstallProgram);
    j.close('}');
    j.member("anotherRunActive", plan.anotherRunActive);
    j.member("stopsBeforeRemoval", stopsBeforeRemoval(plan));
    j.openMember("probe", '{');
    j.member("platformId", static_cast<unsigned long>(plan.platformId));
    j.member("runs", plan.probeRuns);
    j.member("stopsRun", plan.probeStopsRun);
    j.close('}');
    j.openMember("selfDeletion", '{');
    j.member("deferredDelete", plan.deferredDeleteAccepted);
    j.member("wininitFallback", !plan.deferredDeleteAccepted);
    j.close('}');
    shared(plan, j);
    backups(plan, j);
    files(plan, j);
    registry(plan, j);
    j.openMember("failures", '{');
    j.lines("files", plan.failedFiles);
    j.lines("directories", plan.failedDirectories);
    j.lines("registryKeys", plan.failedRegistryKeys);
    j.lines("filesOnRestore", plan.failedFilesOnRestore);
    j.close('}');
    j.member("details", plan.detailsText);
  }
  j.close('}');
  j.raw("\n");
  return j.out;
}

}  // namespace uninstall_plan
