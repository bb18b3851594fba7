// The Shared lines: each file's use count and what the phase would make of
// it. The SharedDLLs key is opened with the access the phase asks for;
// counts are only read.
#include "plan_steps.h"

#include "phases/shared_count.h"
#include "phases/shared_files.h"

#include <map>

namespace uninstall_plan {

namespace {

// A count as an earlier line of the same run leaves it.
struct NotedCount {
  bool deleted;
  uint32_t count;
};

}  // namespace

void planSharedFiles(const ByteBuffer& section, PlannedFiles& files, UninstallPlan& plan) {
  plan.sharedKeyOpens = false;
  if (section.length == 0) return;
  HKEY key = nullptr;
  plan.sharedKeyError = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0, kSharedCountAccess, &key);
  plan.sharedKeyOpens = plan.sharedKeyError == ERROR_SUCCESS;
  if (!plan.sharedKeyOpens) {
    // Without the key the phase does nothing; the counts are still shown
    // when they can be read.
    key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
      key = nullptr;
    }
  }

  std::map<std::string, NotedCount> noted;  // by folded path
  const SharedAnswers unanswered = {false, false};
  const SharedAnswers silentRun = {true, false};
  ByteBuffer line;
  int32_t cursor = 0;
  while (section.isValidIndex(cursor)) {
    section.readLine(&cursor, line, false);
    SharedPlanItem item = {};
    item.path = lineText(line);
    if (!isFullSharedPath(line.asText())) {
      // The phase passes over it: no count is read or written, no file looked at.
      item.countReading = CountMissing;
      item.fate = item.silentFate = SharedNotAPath;
      plan.shared.push_back(item);
      continue;
    }
    std::string name = pathKey(item.path);
    uint32_t count = 0;
    auto earlier = noted.find(name);
    if (earlier != noted.end()) {
      item.countReading = earlier->second.deleted ? CountMissing : CountRead;
      count = earlier->second.deleted ? 0 : earlier->second.count;
    } else if (key) {
      item.countReading = readSharedCount(key, item.path.c_str(), &count);
    } else {
      item.countReading = CountMissing;
    }
    item.useCount = count;
    item.fate = decideSharedFile(item.countReading, count, unanswered);
    item.silentFate = decideSharedFile(item.countReading, count, silentRun);
    PathLook look = lookAt(files, item.path);
    item.fileExists = look.exists;
    item.deleteError = predictFileDelete(item.path, look, true);
    if (plan.sharedKeyOpens) {
      if (item.silentFate == SharedLowerCount) noted[name] = NotedCount{false, count - 1};
      if (item.silentFate == SharedKeep) noted[name] = NotedCount{false, 0};
      if (item.silentFate == SharedRemove) {
        noted[name] = NotedCount{true, 0};
        if (item.deleteError == 0) files.markRemoved(item.path);
      }
    }
    plan.shared.push_back(item);
  }
  if (key) RegCloseKey(key);
}

}  // namespace uninstall_plan
