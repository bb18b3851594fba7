#include "installed_copy.h"

#include <stdio.h>
#include <time.h>

#include <chrono>
#include <random>

namespace record_tool {

std::string makeRecordBody(const std::string& recordText, RecordMasks masks) {
  return wrapLayer(wrapLayer(recordText, masks.inner), masks.outer);
}

std::string makeInstalledCopy(const std::string& exeBytes, const std::string& recordText,
                              RecordMasks masks) {
  std::string file = exeBytes;
  file += makeRecordBody(recordText, masks);
  uint32_t offset = static_cast<uint32_t>(exeBytes.size());
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>(offset >> (8 * i)));
  return file;
}

int writeInstalledCopy(const std::string& path, const std::string& exeBytes,
                       const std::string& recordText, RecordMasks masks) {
  return writeFileBytes(path, makeInstalledCopy(exeBytes, recordText, masks));
}

RecordMasks randomMasks() {
  // random_device alone is not trusted to vary on every runtime; the clock
  // makes two runs differ even where it does not.
  std::random_device device;
  std::seed_seq seed{device(), static_cast<unsigned>(time(nullptr)),
                     static_cast<unsigned>(
                         std::chrono::high_resolution_clock::now().time_since_epoch().count())};
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> step(1, 255), start(0, 255);
  RecordMasks masks;
  masks.inner.step = static_cast<unsigned char>(step(random));
  masks.inner.start = static_cast<unsigned char>(start(random));
  masks.outer.step = static_cast<unsigned char>(step(random));
  masks.outer.start = static_cast<unsigned char>(start(random));
  return masks;
}

int checkInstalledCopy(const std::string& fileBytes, RecordCheck& check) {
  check = RecordCheck();
  check.fileSize = static_cast<uint32_t>(fileBytes.size());
  if (fileBytes.size() < 4 || fileBytes.size() > 0xFFFFFFFFu)
    return check.result = CheckFileTooShort;
  const unsigned char* trailer =
      reinterpret_cast<const unsigned char*>(fileBytes.data()) + fileBytes.size() - 4;
  check.recordOffset = uint32_t(trailer[0]) | (uint32_t(trailer[1]) << 8) |
                       (uint32_t(trailer[2]) << 16) | (uint32_t(trailer[3]) << 24);
  if (check.recordOffset > check.fileSize - 4) return check.result = CheckBadTrailer;
  check.bodyLength = check.fileSize - 4 - check.recordOffset;
  if (check.bodyLength < 2 * kLayerOverhead) return check.result = CheckBodyTooShort;
  std::string inner, text;
  if (peelLayer(fileBytes.substr(check.recordOffset, check.bodyLength), inner,
                check.masks.outer, check.badChecks) != PeelOk)
    return check.result = CheckOuterFailed;
  if (peelLayer(inner, text, check.masks.inner, check.badChecks) != PeelOk)
    return check.result = CheckInnerFailed;
  check.recordText = text;
  int split = splitRecordText(text, check.parts, check.badSection);
  if (split == SplitHeaderMissing) return check.result = CheckHeaderMissing;
  if (split == SplitHeaderOutOfOrder) return check.result = CheckHeaderOutOfOrder;
  return check.result = CheckOk;
}

namespace {

std::string checkByteList(unsigned bits) {
  std::string list;
  for (int k = 0; k < 8; ++k) {
    if (!(bits & (1u << k))) continue;
    if (!list.empty()) list += ", ";
    list += static_cast<char>('0' + k);
  }
  return list;
}

std::string headerName(int section) {
  return std::string("\"") + kSectionNames[section] + ":\"";
}

}  // namespace

std::string describeCheck(const RecordCheck& check) {
  char text[160];
  switch (check.result) {
    case CheckOk:
      return "record is sound";
    case CheckFileTooShort:
      snprintf(text, sizeof text, "file is %lu bytes long, too short for the 4-byte trailer",
               static_cast<unsigned long>(check.fileSize));
      return text;
    case CheckBadTrailer:
      snprintf(text, sizeof text,
               "bad trailer: recordOffset %lu lies beyond the end of the body space "
               "(file size %lu, at most %lu)",
               static_cast<unsigned long>(check.recordOffset),
               static_cast<unsigned long>(check.fileSize),
               static_cast<unsigned long>(check.fileSize - 4));
      return text;
    case CheckBodyTooShort:
      snprintf(text, sizeof text,
               "body too short: %lu bytes at offset %lu, two layers need at least 20",
               static_cast<unsigned long>(check.bodyLength),
               static_cast<unsigned long>(check.recordOffset));
      return text;
    case CheckOuterFailed:
      return "first check pass (outer layer) failed: check bytes " +
             checkByteList(check.badChecks) + " do not match";
    case CheckInnerFailed:
      return "second check pass (inner layer) failed: check bytes " +
             checkByteList(check.badChecks) + " do not match";
    case CheckHeaderMissing:
      return "section header " + headerName(check.badSection) + " is missing";
    case CheckHeaderOutOfOrder:
      return "section header " + headerName(check.badSection) + " is out of order: it comes before " +
             headerName(check.badSection - 1);
  }
  return "unknown result";
}

int readFileBytes(const std::string& path, std::string& bytes) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return FileCannotOpen;
  std::string content;
  char chunk[65536];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) content.append(chunk, got);
  bool failed = ferror(file) != 0;
  fclose(file);
  if (failed) return FileCannotRead;
  bytes.swap(content);
  return FileOk;
}

int writeFileBytes(const std::string& path, const std::string& bytes) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return FileCannotOpen;
  bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  bool closed = fclose(file) == 0;
  if (written && closed) return FileOk;
  remove(path.c_str());
  return FileCannotWrite;
}

}  // namespace record_tool
