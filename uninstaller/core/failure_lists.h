// What could not be removed during a run: three lists of CR LF-terminated
// lines. The run owns them; the phases append to them, and the final report
// and the details dialog read them.
#ifndef UNINSTALLER_CORE_FAILURE_LISTS_H
#define UNINSTALLER_CORE_FAILURE_LISTS_H

#include "core/byte_buffer.h"
#include "core/line_index.h"

struct FailureLists {
  ByteBuffer files;
  ByteBuffer directories;
  ByteBuffer registryKeys;
  // The lines of registryKeys, so that a run with many keys that stay
  // lists each key once without reading the list again for every key.
  LineIndex registryKeyIndex;
};

// Appends text and CR LF to the list.
void appendFailure(ByteBuffer& list, const ByteBuffer& text);

// True when any of the three lists holds a line.
bool anyFailures(const FailureLists& failures);

#endif
