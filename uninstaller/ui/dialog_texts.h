// The texts the dialogs build at run time, made without any window so that
// tests can check them byte for byte.
#ifndef UNINSTALLER_UI_DIALOG_TEXTS_H
#define UNINSTALLER_UI_DIALOG_TEXTS_H

#include "core/byte_buffer.h"

// The details text: one group per non-empty list (files, directories,
// registry keys, in this order), each a heading line followed by the list
// unchanged; groups are separated by one empty line and the text ends with
// the CR LF of its last item. Empty when all three lists are empty.
void buildDetailsText(const ByteBuffer& failedFileList,
                      const ByteBuffer& failedDirectoryList,
                      const ByteBuffer& failedRegistryKeyList, ByteBuffer& text);

// The question of the shared-file dialog for the file at path.
void buildSharedFileQuestion(const char* path, ByteBuffer& text);

#endif
