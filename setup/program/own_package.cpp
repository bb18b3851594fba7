#include "own_package.h"

namespace setup_program {

namespace {

// Reads go on where the last one ended without a seek: the package is read
// front to back.
bool readAt(void* context, uint32_t offset, void* buffer, uint32_t count) {
  PackageFile* package = static_cast<PackageFile*>(context);
  if (offset != package->position) {
    if (SetFilePointer(package->file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) ==
            INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
      return false;
    package->position = offset;
  }
  DWORD got = 0;
  BOOL read = ReadFile(package->file, buffer, count, &got, nullptr);
  package->position += got;
  return read && got == count;
}

struct SinkBridge {
  setup_install::EntrySink sink;
  void* context;
};

bool forward(void* context, const void* bytes, uint32_t count) {
  SinkBridge* bridge = static_cast<SinkBridge*>(context);
  return bridge->sink(bridge->context, bytes, count) == 1;
}

int extract(void* context, uint32_t entry, setup_install::EntrySink sink, void* sinkContext) {
  setup::Package* package = static_cast<setup::Package*>(context);
  SinkBridge bridge = {sink, sinkContext};
  int result = setup::extractEntry(package, entry, forward, &bridge);
  return result == setup::PackageOk ? 1 : result;
}

}  // namespace

PackageFile::~PackageFile() {
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

bool PackageFile::open(const char* path) {
  file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0;
  DWORD size = GetFileSize(file, &high);
  if ((size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) || high != 0) return false;
  position = 0;
  source.context = this;
  source.size = size;
  source.read = readAt;
  return true;
}

setup_install::EntrySource entrySourceOf(setup::Package* package) {
  return setup_install::EntrySource{package, extract};
}

}  // namespace setup_program
