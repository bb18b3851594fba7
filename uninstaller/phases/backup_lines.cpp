#include "backup_lines.h"

namespace {

bool isBlank(uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

uint32_t fieldNumber(const ByteBuffer& field) {
  return parseDecimal(field.data, field.length);
}

}  // namespace

uint32_t parseDecimal(const uint8_t* bytes, uint32_t count) {
  if (!bytes) return 0;
  uint32_t i = 0;
  while (i < count && isBlank(bytes[i])) ++i;
  bool negative = false;
  if (i < count && (bytes[i] == '+' || bytes[i] == '-')) {
    negative = bytes[i] == '-';
    ++i;
  }
  uint32_t value = 0;
  for (; i < count && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
    value = value * 10u + static_cast<uint32_t>(bytes[i] - '0');
  }
  return negative ? 0u - value : value;
}

void splitBackupLine(const ByteBuffer& line, BackupEntry& entry) {
  ByteBuffer rest(line);
  ByteBuffer fields[5];
  for (int i = 0; i < 5; ++i) {
    int32_t tab = rest.findByte('\t', 0);
    if (tab < 0) {
      fields[i].assign(rest);
      continue;
    }
    fields[i].assign(rest.substring(0, static_cast<uint32_t>(tab)));
    rest.removeRange(0, static_cast<uint32_t>(tab) + 1);
  }
  entry.backupPath.assign(fields[0]);
  entry.targetPath.assign(fields[1]);
  entry.versionHigh = fieldNumber(fields[2]);
  entry.versionLow = fieldNumber(fields[3]);
  entry.writeTimeHigh = fieldNumber(fields[4]);
  entry.writeTimeLow = fieldNumber(rest);
}

int compareVersions(uint32_t aHigh, uint32_t aLow, uint32_t bHigh, uint32_t bLow) {
  const uint32_t a[4] = {aHigh >> 16, aHigh & 0xFFFFu, aLow >> 16, aLow & 0xFFFFu};
  const uint32_t b[4] = {bHigh >> 16, bHigh & 0xFFFFu, bLow >> 16, bLow & 0xFFFFu};
  for (int i = 0; i < 4; ++i) {
    if (b[i] > a[i]) return 1;
    if (b[i] < a[i]) return -1;
  }
  return 0;
}

int restoreReason(const TargetState& target, const BackupEntry& entry) {
  if (!target.opened) return RestoreTargetMissing;
  if (target.writeTimeHigh != entry.writeTimeHigh || target.writeTimeLow != entry.writeTimeLow) {
    return KeepOtherTime;
  }
  uint32_t high = target.versionResult == 1 ? target.versionHigh : 0;
  uint32_t low = target.versionResult == 1 ? target.versionLow : 0;
  return compareVersions(high, low, entry.versionHigh, entry.versionLow) == 0
             ? RestoreSameTimeAndVersion
             : KeepOtherVersion;
}

bool shouldRestore(const TargetState& target, const BackupEntry& entry) {
  return restoreReason(target, entry) > 0;
}
