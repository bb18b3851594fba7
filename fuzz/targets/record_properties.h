// What every plain record that the reader passes on must satisfy: its header
// line's fields and its five sections lie inside the text, in order, and the
// sections put back together with their headers give the text again.
#ifndef FUZZ_TARGETS_RECORD_PROPERTIES_H
#define FUZZ_TARGETS_RECORD_PROPERTIES_H

#include "fuzz_check.h"
#include "record/uninstall_record.h"

#include <string.h>

#include <string>

inline std::string bytesOf(const ByteBuffer& b) {
  return b.length ? std::string(reinterpret_cast<const char*>(b.data), b.length) : std::string();
}

// Returns the five sections (Registry last) for callers that compare more.
inline void checkPlainRecord(const ByteBuffer& recordText, std::string sections[5]) {
  const std::string text = bytesOf(recordText);
  FUZZ_CHECK(hasSectionHeadersInOrder(recordText), "a passed record lacks a header");

  HeaderFields fields;
  readHeaderLine(recordText, fields);
  FUZZ_CHECK(bytesOf(recordText) == text, "readHeaderLine changed the text");
  const std::string line = bytesOf(fields.headerLine);
  FUZZ_CHECK(text.compare(0, line.size(), line) == 0, "the header line is not the text's start");
  FUZZ_CHECK(line.find("\r\n") == std::string::npos, "the header line holds CR LF");
  const std::string product = bytesOf(fields.productName), mode = bytesOf(fields.preUninstallMode),
                    program = bytesOf(fields.preUninstallProgram);
  for (const std::string* field : {&product, &mode, &program}) {
    FUZZ_CHECK(field->find('\0') == std::string::npos, "a header field holds a NUL");
  }
  FUZZ_CHECK(line.compare(0, product.size(), product) == 0, "productName is not the line's start");
  if (product.size() < line.size()) {
    FUZZ_CHECK(line.compare(product.size() + 1, mode.size(), mode) == 0, "preUninstallMode misplaced");
  } else {
    FUZZ_CHECK(mode.empty() && program.empty(), "fields after a line without NUL");
  }

  RecordSections cut;
  splitRecordSections(recordText, cut);
  sections[0] = bytesOf(cut.sharedSection);
  sections[1] = bytesOf(cut.backupsSection);
  sections[2] = bytesOf(cut.filesSection);
  sections[3] = bytesOf(cut.directoriesSection);
  sections[4] = bytesOf(cut.registrySection);

  std::string rebuilt;
  for (int k = 0; k < 5; ++k) {
    rebuilt += recordSectionHeaders[k];
    rebuilt += sections[k];
    // A text section ends before the first occurrence of the next header.
    if (k < 4) {
      FUZZ_CHECK(sections[k].find(recordSectionHeaders[k + 1]) == std::string::npos,
                 "section %d holds the next header", k);
    }
  }
  FUZZ_CHECK(rebuilt.size() <= text.size() && text.compare(text.size() - rebuilt.size(), rebuilt.size(), rebuilt) == 0,
             "the sections and headers are not the end of the text");
  const size_t sharedAt = text.size() - rebuilt.size();
  FUZZ_CHECK(text.find(recordSectionHeaders[0]) == sharedAt, "Shared does not start at its first occurrence");
}

#endif
