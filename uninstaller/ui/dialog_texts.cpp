#include "ui/dialog_texts.h"

#include "core/uninstaller_texts.h"

namespace {

void appendGroup(ByteBuffer& text, const char* heading, const ByteBuffer& list) {
  if (list.length == 0) return;
  text.appendText(heading).appendBuffer(list).appendText("\r\n");
}

}  // namespace

void buildDetailsText(const ByteBuffer& failedFileList,
                      const ByteBuffer& failedDirectoryList,
                      const ByteBuffer& failedRegistryKeyList, ByteBuffer& text) {
  text.assignText(nullptr);
  appendGroup(text, kDetailsFilesHeading, failedFileList);
  appendGroup(text, kDetailsDirectoriesHeading, failedDirectoryList);
  appendGroup(text, kDetailsRegistryKeysHeading, failedRegistryKeyList);
  // Each group ends with an empty line that separates it from the next; the
  // last one has nothing to separate.
  if (text.length >= 2) text.removeRange(text.length - 2, 2);
}

void buildSharedFileQuestion(const char* path, ByteBuffer& text) {
  text.assignText(kSharedQuestionStart);
  if (path) text.appendText(path);
  text.appendText(kSharedQuestionEnd);
}
