/*
 * Ends each failure with CR LF, so even an empty text makes its list non-empty.
 */
#include "core/failure_lists.h"

void appendFailure(ByteBuffer& list, const ByteBuffer& text) {
  list.appendBuffer(text).appendText("\r\n");
}

bool anyFailures(const FailureLists& failures) {
  return failures.files.length != 0 || failures.directories.length != 0 ||
         failures.registryKeys.length != 0;
}
