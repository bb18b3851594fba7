#include "phases/failure_lists.h"

// Defined in this order so that they are made before the entry runs in this
// order and released after it returns in the reverse order.
ByteBuffer failedRegistryKeys;
ByteBuffer failedFiles;
ByteBuffer failedDirectories;

void appendFailure(ByteBuffer& list, const ByteBuffer& text) {
  list.appendBuffer(text).appendText("\r\n");
}
