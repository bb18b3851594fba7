// Checking and extracting entries: one pass over an entry's stored bytes,
// read through a buffer that also holds the entries after it, so that
// entries taken in table order cost one source read per buffer-full.
#include <string.h>
#include <zlib.h>

#include <new>

#include "package.h"
#include "package_format.h"
#include "package_inflater.h"

namespace setup {

namespace {

const uint32_t kChunkSize = 64 * 1024;

}  // namespace

struct PackageInflater {
  z_stream stream;
  bool streamReady = false;
  uint32_t cachedAt = 0;     // source offset of input[0]
  uint32_t cachedLength = 0; // valid bytes in input
  unsigned char input[kChunkSize];
  unsigned char output[kChunkSize];
};

void releaseInflater(PackageInflater* inflater) {
  if (!inflater) return;
  if (inflater->streamReady) inflateEnd(&inflater->stream);
  delete inflater;
}

namespace {

PackageInflater* inflaterOf(Package* package) {
  if (!package->inflater) {
    PackageInflater* made = new (std::nothrow) PackageInflater;
    if (!made) return nullptr;
    memset(&made->stream, 0, sizeof made->stream);
    package->inflater = made;
  }
  return package->inflater;
}

// Points `bytes` at up to `wanted` source bytes from `offset` (inside the
// data area, which ends at `dataEnd`) and gives their number in `got`.
int fetch(Package* package, PackageInflater* inflater, uint32_t offset, uint32_t wanted,
          uint32_t dataEnd, const unsigned char** bytes, uint32_t* got) {
  if (offset < inflater->cachedAt || offset - inflater->cachedAt >= inflater->cachedLength) {
    const uint32_t length = dataEnd - offset < kChunkSize ? dataEnd - offset : kChunkSize;
    inflater->cachedLength = 0;
    if (!package->source.read(package->source.context, offset, inflater->input, length))
      return PackageReadFailed;
    inflater->cachedAt = offset;
    inflater->cachedLength = length;
  }
  const uint32_t skip = offset - inflater->cachedAt;
  const uint32_t have = inflater->cachedLength - skip;
  *bytes = inflater->input + skip;
  *got = have < wanted ? have : wanted;
  return PackageOk;
}

struct EntryPass {
  const PackageEntry* entry;
  PackageSink sink;
  void* context;
  uint32_t plainSize;
  uint32_t plainCrc;
  bool ended;
};

// Hands `count` plain bytes on; false when they run past the entry's size
// or the sink stops.
int takePlain(EntryPass& pass, const unsigned char* bytes, uint32_t count) {
  if (count > pass.entry->size - pass.plainSize) return PackageEntryDamaged;
  pass.plainSize += count;
  pass.plainCrc = packageCrc(pass.plainCrc, bytes, count);
  if (pass.sink && count > 0 && !pass.sink(pass.context, bytes, count)) return PackageSinkFailed;
  return PackageOk;
}

// Inflates one piece of stored bytes; `last` says whether it is the
// entry's last piece (the stream must end exactly there).
int inflatePiece(PackageInflater* inflater, EntryPass& pass, const unsigned char* bytes,
                 uint32_t count, bool last) {
  z_stream& stream = inflater->stream;
  stream.next_in = const_cast<Bytef*>(bytes);
  stream.avail_in = count;
  for (;;) {
    if (pass.ended) return PackageEntryDamaged;  // bytes after the stream's end
    stream.next_out = inflater->output;
    stream.avail_out = kChunkSize;
    const int status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
      return PackageEntryDamaged;
    const int taken = takePlain(pass, inflater->output, kChunkSize - stream.avail_out);
    if (taken != PackageOk) return taken;
    if (status == Z_STREAM_END) {
      pass.ended = true;
      return stream.avail_in == 0 && last ? PackageOk : PackageEntryDamaged;
    }
    if (stream.avail_out != 0) return PackageOk;  // all input taken in
  }
}

int passEntry(Package* package, size_t index, PackageSink sink, void* context) {
  if (index >= package->entries.size()) return PackageBadEntry;
  PackageInflater* inflater = inflaterOf(package);
  if (!inflater) return PackageNoMemory;
  const PackageEntry& entry = package->entries[index];
  const bool zlib = entry.method == MethodZlib;
  if (zlib) {
    const int status = inflater->streamReady ? inflateReset(&inflater->stream)
                                             : inflateInit(&inflater->stream);
    if (status == Z_MEM_ERROR) return PackageNoMemory;
    if (status != Z_OK) return PackageEntryDamaged;
    inflater->streamReady = true;
  }
  EntryPass pass = {&entry, sink, context, 0, 0, false};
  const uint32_t dataEnd = package->source.size - kTrailerSize;
  uint32_t offset = package->dataStart + entry.dataOffset;
  uint32_t left = entry.storedSize;
  uint32_t storedCrc = 0;
  while (left > 0) {
    const unsigned char* bytes = nullptr;
    uint32_t got = 0;
    int result = fetch(package, inflater, offset, left, dataEnd, &bytes, &got);
    if (result != PackageOk) return result;
    storedCrc = packageCrc(storedCrc, bytes, got);
    offset += got;
    left -= got;
    result = zlib ? inflatePiece(inflater, pass, bytes, got, left == 0) : takePlain(pass, bytes, got);
    if (result != PackageOk) return result;
  }
  if (zlib && !pass.ended) return PackageEntryDamaged;
  if (storedCrc != entry.storedCrc || pass.plainSize != entry.size || pass.plainCrc != entry.crc)
    return PackageEntryDamaged;
  return PackageOk;
}

struct BufferSink {
  unsigned char* at;
  uint32_t left;
};

bool copyIntoBuffer(void* context, const void* bytes, uint32_t count) {
  BufferSink* buffer = static_cast<BufferSink*>(context);
  if (count > buffer->left) return false;
  memcpy(buffer->at, bytes, count);
  buffer->at += count;
  buffer->left -= count;
  return true;
}

}  // namespace

int verifyPackage(Package* package, size_t* badEntry) {
  for (size_t i = 0; i < package->entries.size(); ++i) {
    const int result = passEntry(package, i, nullptr, nullptr);
    if (result != PackageOk) {
      if (badEntry) *badEntry = i;
      return result;
    }
  }
  return PackageOk;
}

int extractEntry(Package* package, size_t index, PackageSink sink, void* context) {
  return passEntry(package, index, sink, context);
}

int extractEntryToBuffer(Package* package, size_t index, void* buffer, uint32_t capacity) {
  if (index >= package->entries.size()) return PackageBadEntry;
  if (capacity < package->entries[index].size) return PackageBufferTooSmall;
  BufferSink sink = {static_cast<unsigned char*>(buffer), capacity};
  return passEntry(package, index, copyIntoBuffer, &sink);
}

}  // namespace setup
