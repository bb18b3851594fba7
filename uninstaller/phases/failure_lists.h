// What could not be removed during the run: three program-wide lists of
// CR LF-terminated lines, read by the final report and the details dialog.
#ifndef UNINSTALLER_PHASES_FAILURE_LISTS_H
#define UNINSTALLER_PHASES_FAILURE_LISTS_H

#include "core/byte_buffer.h"

extern ByteBuffer failedRegistryKeys;
extern ByteBuffer failedFiles;
extern ByteBuffer failedDirectories;

// Appends text and CR LF to the list.
void appendFailure(ByteBuffer& list, const ByteBuffer& text);

#endif
