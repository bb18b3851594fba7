// The file system as the run will find it when it reaches a step: what is on
// disk now, less what the run's earlier steps will have removed. Looking
// changes nothing: the questions are answered with attribute reads, folder
// listings and opens that neither write nor delete.
#ifndef TOOLS_UNINSTALL_PLAN_PLANNED_FILES_H
#define TOOLS_UNINSTALL_PLAN_PLANNED_FILES_H

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace uninstall_plan {

// A path in the form two spellings of the same file share: made full
// (without touching the disk) and folded to upper case as the system folds
// file names.
std::string pathKey(const std::string& path);

struct PlannedFiles {
  std::set<std::string> removed;  // pathKey of what earlier steps remove

  bool isRemoved(const std::string& path) const;
  void markRemoved(const std::string& path);
};

struct PathLook {
  bool exists;
  bool isDirectory;
  bool readOnly;
  DWORD missingError;  // why the attributes could not be read (exists false)
};

// What is at path now, or, when an earlier step removes it, nothing
// (missingError ERROR_FILE_NOT_FOUND).
PathLook lookAt(const PlannedFiles& files, const std::string& path);

// The error a DeleteFileA on the path would end with (0 when it would work),
// with the read-only bit cleared first when clearsReadOnly. A file held open
// without delete sharing gives the sharing violation a delete would meet.
DWORD predictFileDelete(const std::string& path, const PathLook& look, bool clearsReadOnly);

// The entries of a folder that are still there once earlier steps have run;
// at most `limit` are named, the count is complete.
size_t remainingEntries(const PlannedFiles& files, const std::string& folder, size_t limit,
                        std::vector<std::string>& named);

// The error RemoveDirectoryA would end with (0 when it would work): the
// read-only bit is cleared first, as the phase does.
DWORD predictDirectoryRemove(const std::string& path, const PathLook& look, bool emptyByThen);

// The error CopyFileA(source, target, FALSE) would end with (0 when it
// would work): the source must open for reading and an existing target for
// writing; a missing target needs its folder.
DWORD predictCopy(const PlannedFiles& files, const std::string& source, const std::string& target);

}  // namespace uninstall_plan

#endif
