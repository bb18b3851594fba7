// Writes the seed corpora of the fuzz targets from real records: manifests
// packed by the record tool's library, the worked Registry example, and the
// damaged files the reader must refuse.
//   make_fuzz_seeds CORPUS_DIR
#include "installed_copy.h"
#include "manifest_reader.h"
#include "record_text.h"
#include "registry_block.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

using namespace record_tool;

namespace {

struct Seed {
  const char* name;
  const char* manifest;
};

const Seed manifests[] = {
    {"full",
     "# every part of a record\n"
     "product = Veltra Demo\n"
     "pre-uninstall-mode = 102\n"
     "pre-uninstall-program = C:\\Games\\Veltra\\pre.exe\n"
     "Shared:\n"
     "C:\\WINDOWS\\SYSTEM\\vdemo.dll\n"
     "Backups:\n"
     "C:\\WINDOWS\\SYSTEM\\old.bak | C:\\WINDOWS\\SYSTEM\\old.dll | 1 | 2 | 3 | 4\n"
     "Files:\n"
     "C:\\Games\\Veltra\\Demo\\a.txt\n"
     "C:\\Games\\Veltra\\Demo\\b.txt\n"
     "Directories:\n"
     "C:\\Games\\Veltra\\Demo\n"
     "Registry:\n"
     "key HKEY_CURRENT_USER\\Software\\Demo delete\n"
     "value Path delete\n"
     "default keep\n"
     "key HKLM\\Software\\Demo\\Sub flag=0x80000000\n"
     "value \"\" flag=2\n"},
    {"worked_registry",
     "product = Demo\n"
     "Shared:\nBackups:\nFiles:\nDirectories:\n"
     "Registry:\n"
     "key HKEY_CURRENT_USER\\Software keep\n"
     "key HKEY_CURRENT_USER\\Software\\Demo delete\n"
     "value Path delete\n"},
    {"empty_sections", "product = Empty\nShared:\nBackups:\nFiles:\nDirectories:\nRegistry:\n"},
    {"raw_parts",
     "header = \"Odd\\0\\0\\r\\nnoise Backups:\\r\\n\"\n"
     "Shared:\n\"\\0nul first\"\nraw \"no line end\"\n"
     "Backups:\nFiles:\nDirectories:\n"
     "Registry:\nraw \"Shared:\\r\\n\\x00\\xff\"\n"},
};

bool writeFile(const std::string& path, const std::string& bytes) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return fclose(file) == 0 && ok;
}

std::string littleEndian32(uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: make_fuzz_seeds CORPUS_DIR\n");
    return 2;
  }
  const std::string root = argv[1];
  for (const char* dir : {"record_file", "record_text", "manifest", "registry_walk", "wininit_edit", "backup_lines", "self_deletion"}) mkdir((root + "/" + dir).c_str(), 0755);

  const std::string exe = std::string("MZ\x90\0\x03\0\0\0", 8) + std::string(56, '\0');
  const RecordMasks masks[] = {{{0x3B, 0x91}, {0xC7, 0x25}}, {{0, 0}, {0, 0}}, {{0xFF, 0x01}, {0x80, 0x7F}}};
  int written = 0;
  int status = 0;
  auto put = [&](const std::string& path, const std::string& bytes) {
    if (writeFile(path, bytes)) {
      ++written;
    } else {
      fprintf(stderr, "cannot write %s\n", path.c_str());
      status = 1;
    }
  };

  for (const Seed& seed : manifests) {
    Manifest manifest;
    ManifestError error;
    if (parseManifest(seed.manifest, manifest, error) != ManifestOk) {
      fprintf(stderr, "seed %s refused at line %d: %s\n", seed.name, error.line, error.message.c_str());
      return 1;
    }
    const std::string text = buildRecordText(manifest);
    put(root + "/manifest/" + seed.name + ".txt", seed.manifest);
    put(root + "/record_text/" + seed.name, std::string("\x3B\x91\xC7\x25", 4) + text);
    // The registry walk's input: one byte that shapes the in-memory
    // registry, then the section.
    const std::string section =
        manifest.registry.raw ? manifest.registry.rawBytes : encodeRegistry(manifest.registry);
    put(root + "/registry_walk/" + seed.name, std::string(1, '\0') + section);
    put(root + "/registry_walk/" + seed.name + "_shaped", std::string(1, '\x5A') + section);
    int m = 0;
    for (const RecordMasks& mask : masks) {
      put(root + "/record_file/" + seed.name + "_" + std::to_string(m++), makeInstalledCopy(exe, text, mask));
    }
  }

  // Files the reader refuses: the executable as built, an offset at the
  // trailer and past it, an empty body wrapped twice, and bare short files.
  const std::string body = makeRecordBody("", masks[0]);
  put(root + "/record_file/zero_trailer", exe + std::string(4, '\0'));
  put(root + "/record_file/offset_at_trailer", exe + littleEndian32(static_cast<uint32_t>(exe.size())));
  put(root + "/record_file/offset_past_trailer", exe + littleEndian32(0xFFFFFFF0u));
  put(root + "/record_file/empty_text", exe + body + littleEndian32(static_cast<uint32_t>(exe.size())));
  put(root + "/record_file/three_bytes", "MZ\x90");
  put(root + "/registry_walk/four_empty_roots", std::string(33, '\0'));
  put(root + "/registry_walk/cut_inside_a_name", std::string(1, '\0') + std::string("\0\0\0\x01Na", 6));

  // The wininit.ini edit reads a short path (backslashes doubled, ended by
  // a backslash and another byte), then the file, then the state at the end.
  const std::string path = "C:\\\\PROGRA~1\\\\VELTRA\\\\UNINST~1.EXE\\;";
  const char whole = 1, absent = 0, partial = 2;
  const struct {
    const char* name;
    std::string content;
    char state;
  } wininit[] = {
      {"absent", "", absent},
      {"partial", "[Rename]\r\nNUL=C:\\OTHER.EXE\r\n", partial},
      {"no_section", "[boot]\r\nshell=explorer.exe\r\n", whole},
      {"section_last", "[boot]\r\n[rename]\r\nNUL=C:\\OTHER.EXE\r\n", whole},
      {"header_without_line_end", "[misc]\r\nx=1\r\n[RENAME]", whole},
      {"two_sections", "[Rename]\r\na=b\r\n[x]\r\n[Rename]\r\nc=d", whole},
      {"entry_present", "[Rename]\r\nNUL=C:\\PROGRA~1\\VELTRA\\UNINST~1.EXE\r\n", whole},
      {"nul_in_line", std::string("[Rename]\0junk\r\nNUL=\0\r\n", 22), whole},
  };
  for (const auto& c : wininit) put(root + "/wininit_edit/" + c.name, path + c.content + c.state);

  // The self-deletion step reads its choices from the end of the input, last
  // byte first: deferred delete works, wininit.ini's state (0 missing,
  // 1 present, 2 held open, 3 read short, 4 write-protected), the short path
  // fails, the usual Windows folder, the usual short path. The rest is the
  // file.
  const std::string ini = "[boot]\r\nshell=explorer.exe\r\n[Rename]\r\nC:\\OLD.DLL=C:\\NEW.DLL\r\n";
  const struct {
    const char* name;
    char state;
  } selfDeletion[] = {{"missing", 0}, {"present", 1}, {"held_open", 2}, {"read_short", 3}, {"write_protected", 4}};
  for (const auto& c : selfDeletion) {
    put(root + "/self_deletion/" + c.name, ini + std::string("\x01\x01\x00", 3) + c.state + std::string(1, '\0'));
  }

  put(root + "/backup_lines/full",
      "C:\\WINDOWS\\SYSTEM\\old.bak\tC:\\WINDOWS\\SYSTEM\\old.dll\t65536\t2\t30000000\t4000000000\r\n"
      "C:\\b.bak\tC:\\b.dll\t-1\t+7\t 12\t99999999999\r\n");
  put(root + "/backup_lines/short_fields", "a\r\nab\r\nabc\r\nA\tB\r\nA\tB\t1\t2");
  put(root + "/backup_lines/blanks_and_signs", "x\ty\t \t-\t+\t\v\f9\r\n\r\nx\ty\t--1\t1-\t0x10\t4294967296\r\n");

  printf("%d seed files in %s\n", written, root.c_str());
  return status;
}
