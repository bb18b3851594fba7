// Reads the manifest text that describes an uninstall record. Portable code
// with no system calls: it also runs in a native fuzzing build.
//
// The format, line by line (a line ends at LF; a CR before it is dropped):
//   # comment                       whole lines only; blank lines are ignored
//   product = NAME                  the three header line fields, before the
//   pre-uninstall-mode = MODE       first section
//   pre-uninstall-program = PATH
//   header = "BYTES"                instead of the three: every byte before
//                                   the Shared header, exactly
//   Shared:  Backups:  Files:  Directories:  Registry:
//                                   start a section (each at most once)
// In Shared, Files and Directories each line is one record line. Backups
// lines may give their fields as A | B | C | D | E | F (TABs in the record).
// A line "..." in quotes is taken with escapes (\\ \" \t \r \n \0 \xHH);
// raw "..." adds exactly its bytes, without CR LF.
// Registry lines:
//   key ROOT\NAME\NAME MARK         a key by its full path (ROOT one of the
//                                   four root names or HKCR, HKCU, HKLM, HKU)
//   key ROOT                        values that follow belong to the root
//   value NAME MARK                 a value of the key above
//   default MARK                    the key's default value (empty name)
//   raw "BYTES"                     the section's bytes, instead of a tree
// MARK is delete, keep or flag=N (any 32-bit number, decimal or 0x hex).
// A NAME in quotes takes the escapes above (for a backslash, an empty name
// or edge spaces). Keys and values keep their order; a missing parent key
// is added as keep, and a later line for the same path claims it; a path
// given twice makes two entries.
#ifndef TOOLS_RECORD_TOOL_MANIFEST_READER_H
#define TOOLS_RECORD_TOOL_MANIFEST_READER_H

#include <string>

#include "manifest.h"

namespace record_tool {

struct ManifestError {
  int line = 0;  // 1-based line of the manifest
  std::string message;
};

enum ManifestResult {
  ManifestOk = 1,
  ManifestBad = -1,
};

// Parses `text`. On ManifestBad, `error` names the first bad line and what
// is wrong with it, and `manifest` must not be used.
int parseManifest(const std::string& text, Manifest& manifest, ManifestError& error);

}  // namespace record_tool

#endif
