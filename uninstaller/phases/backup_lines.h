// The Backups section's lines and the decision whether a backup goes back.
// Nothing here touches the file system: the lines come from the record, and
// what was found at the target is handed in, so the same rules serve the
// phase and any tool that only reports what the phase would do.
#ifndef UNINSTALLER_PHASES_BACKUP_LINES_H
#define UNINSTALLER_PHASES_BACKUP_LINES_H

#include "core/byte_buffer.h"

#include <stdint.h>

// A section of 2 bytes or less asks nothing and does nothing.
inline bool backupsSectionActsAtAll(const ByteBuffer& section) { return section.length > 2; }

// Lines shorter than 3 bytes describe no backup.
inline bool describesABackup(const ByteBuffer& line) { return line.length >= 3; }

// One backup line: six TAB-separated fields.
struct BackupEntry {
  ByteBuffer backupPath;
  ByteBuffer targetPath;
  uint32_t versionHigh;
  uint32_t versionLow;
  uint32_t writeTimeHigh;
  uint32_t writeTimeLow;
};

// Reads a decimal number: leading white space, one optional sign, digits up
// to the first non-digit, built modulo 2^32 and negated after "-". No digits
// read as 0. Reads at most count bytes.
uint32_t parseDecimal(const uint8_t* bytes, uint32_t count);

// Cuts a line into its fields. Fields 1 to 5 end at the next TAB, which is
// consumed; when a TAB is missing, the field and every later one is the
// whole remaining text. Field 6 is what remains.
void splitBackupLine(const ByteBuffer& line, BackupEntry& entry);

// Calls act(line, entry) for every line of the section that describes a
// backup, with the line cut into its fields.
template <typename Action>
void forEachBackup(const ByteBuffer& section, Action act) {
  ByteBuffer line;
  BackupEntry entry;
  int32_t cursor = 0;
  while (section.isValidIndex(cursor)) {
    section.readLine(&cursor, line, false);
    if (!describesABackup(line)) continue;
    splitBackupLine(line, entry);
    act(line, entry);
  }
}

// The sign of b - a over the four 16-bit parts, most significant first.
int compareVersions(uint32_t aHigh, uint32_t aLow, uint32_t bHigh, uint32_t bLow);

// What the phase found at a backup's target.
struct TargetState {
  bool opened;  // false when the target cannot be opened (missing, say)
  uint32_t writeTimeHigh;
  uint32_t writeTimeLow;
  int versionResult;  // readFileVersion's code; versions valid when 1
  uint32_t versionHigh;
  uint32_t versionLow;
};

// A backup goes back when its target is missing, or when the target still
// has the recorded last-write time and version. A target whose version
// cannot be read counts as version 0.0.0.0.
bool shouldRestore(const TargetState& target, const BackupEntry& entry);

// Why shouldRestore says what it says: positive when the backup goes back.
enum RestoreReason {
  RestoreTargetMissing = 1,
  RestoreSameTimeAndVersion = 2,
  KeepOtherTime = -1,
  KeepOtherVersion = -2,
};

int restoreReason(const TargetState& target, const BackupEntry& entry);

#endif
