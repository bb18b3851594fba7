// The failure lines of one phase, gathered and then appended to their list
// in one step.
//
// A list's block always holds exactly its length, so appending a line
// grows the block. Under Wine a growing block is moved and copied every
// few dozen kilobytes, so a phase that appended each failure directly
// would take time quadratic in the number of failures. The batch grows by
// doubling instead, and the list receives the same bytes in the same
// order.
#ifndef UNINSTALLER_CORE_FAILURE_BATCH_H
#define UNINSTALLER_CORE_FAILURE_BATCH_H

#include "core/byte_buffer.h"

#include <stdint.h>

struct FailureBatch {
  ByteBuffer* list;
  uint8_t* bytes;  // from the process heap; null until the first failure
  uint32_t length;
  uint32_t capacity;

  explicit FailureBatch(ByteBuffer& target);
  FailureBatch(const FailureBatch&) = delete;
  FailureBatch& operator=(const FailureBatch&) = delete;
  // Flushes what is still gathered.
  ~FailureBatch();

  // Gathers text and CR LF. When the batch cannot grow, what it holds is
  // flushed and the line goes to the list directly, so the order is kept.
  void add(const ByteBuffer& text);
  // Appends what is gathered to the list and releases the block. The batch
  // can be used again afterwards.
  void flush();

 private:
  bool reserve(uint32_t needed);
};

#endif
