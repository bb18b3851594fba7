// The Backups section's lines: the line loop over the section, each line of
// three bytes or more cut into its six fields. The fields are compared with
// the line's own TAB-separated parts, parseDecimal with the C library's
// reading of the same bytes where no overflow is possible (from an exactly
// sized copy, so that a read past the count shows), and compareVersions with
// a 64-bit comparison.
#include "fuzz_check.h"
#include "phases/backup_lines.h"

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

std::string bytesOf(const ByteBuffer& b) {
  return b.length ? std::string(reinterpret_cast<const char*>(b.data), b.length) : std::string();
}

uint32_t checkedDecimal(const std::string& field) {
  std::vector<uint8_t> exact(field.begin(), field.end());
  const uint32_t value = parseDecimal(exact.empty() ? nullptr : exact.data(), static_cast<uint32_t>(exact.size()));
  // Digits after the blanks and the sign; with at most nine, strtol agrees.
  size_t i = field.find_first_not_of(" \t\n\v\f\r");
  if (i != std::string::npos && (field[i] == '+' || field[i] == '-')) ++i;
  size_t digits = 0;
  while (i != std::string::npos && i + digits < field.size() && field[i + digits] >= '0' && field[i + digits] <= '9') {
    ++digits;
  }
  if (digits <= 9) {
    const std::string text = field.substr(0, field.find('\0'));
    const uint32_t expected = static_cast<uint32_t>(strtol(text.c_str(), nullptr, 10));
    FUZZ_CHECK(value == expected, "parseDecimal %u, strtol %u", value, expected);
  }
  return value;
}

void checkLine(const std::string& text, const ByteBuffer& line) {
  BackupEntry entry;
  splitBackupLine(line, entry);
  FUZZ_CHECK(bytesOf(line) == text, "splitBackupLine changed the line");

  // Fields 1 to 5 end at a TAB; without one, each later field is the rest.
  std::string rest = text, fields[6];
  for (int k = 0; k < 5; ++k) {
    size_t tab = rest.find('\t');
    if (tab == std::string::npos) {
      fields[k] = rest;
    } else {
      fields[k] = rest.substr(0, tab);
      rest.erase(0, tab + 1);
    }
  }
  fields[5] = rest;
  FUZZ_CHECK(bytesOf(entry.backupPath) == fields[0], "backupPath");
  FUZZ_CHECK(bytesOf(entry.targetPath) == fields[1], "targetPath");
  FUZZ_CHECK(entry.versionHigh == checkedDecimal(fields[2]), "versionHigh");
  FUZZ_CHECK(entry.versionLow == checkedDecimal(fields[3]), "versionLow");
  FUZZ_CHECK(entry.writeTimeHigh == checkedDecimal(fields[4]), "writeTimeHigh");
  FUZZ_CHECK(entry.writeTimeLow == checkedDecimal(fields[5]), "writeTimeLow");

  // Versions compare as 64-bit numbers, high word first.
  const uint64_t a = (uint64_t(entry.versionHigh) << 32) | entry.versionLow;
  const uint64_t b = (uint64_t(entry.writeTimeHigh) << 32) | entry.writeTimeLow;
  const int expected = b > a ? 1 : b < a ? -1 : 0;
  FUZZ_CHECK(compareVersions(entry.versionHigh, entry.versionLow, entry.writeTimeHigh, entry.writeTimeLow) == expected,
             "compareVersions");
  FUZZ_CHECK(compareVersions(entry.writeTimeHigh, entry.writeTimeLow, entry.versionHigh, entry.versionLow) == -expected,
             "compareVersions is not antisymmetric");

  TargetState missing = {false, 0, 0, 0, 0, 0};
  FUZZ_CHECK(shouldRestore(missing, entry), "a missing target is not restored");
  TargetState same = {true, entry.writeTimeHigh, entry.writeTimeLow, 1, entry.versionHigh, entry.versionLow};
  FUZZ_CHECK(shouldRestore(same, entry), "an unchanged target is not restored");
  TargetState touched = same;
  touched.writeTimeLow ^= 1;
  FUZZ_CHECK(!shouldRestore(touched, entry), "a changed target is restored");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  ByteBuffer section;
  section.assignBytes(input, static_cast<uint32_t>(size));
  ByteBuffer line;
  int32_t cursor = 0;
  while (section.isValidIndex(cursor)) {
    section.readLine(&cursor, line, false);
    if (line.length < 3) continue;
    checkLine(bytesOf(line), line);
  }
  return 0;
}
