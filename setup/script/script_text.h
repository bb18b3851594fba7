// The small readers the setup script's lines are made of: each takes one
// piece of a line and either gives its value or says what is wrong with it.
#ifndef SETUP_SCRIPT_SCRIPT_TEXT_H
#define SETUP_SCRIPT_SCRIPT_TEXT_H

#include <stdint.h>
#include <string>

#include "setup_script.h"

namespace setup {

// Blanks (spaces and TABs) removed at both ends.
std::string trimBlanks(const std::string& text);

// A text in double quotes loses them (for edge spaces or an empty text);
// anything else is taken as it is.
std::string unquote(const std::string& text);

// Whether the text holds a control character (a byte below 0x20 or 0x7F).
bool hasControlCharacter(const std::string& text);

// yes / no.
bool readYesNo(const std::string& text, bool* value);

// A 32-bit number, decimal or 0x hex.
bool readNumber32(const std::string& text, uint32_t* value);

// Hex byte pairs separated by blanks ("01 ff 3A"); empty gives no bytes.
bool readHexBytes(const std::string& text, std::string* bytes, std::string* problem);

// Every "{" opens a known placeholder or is doubled.
bool checkPlaceholders(const std::string& text, std::string* problem);

// "ROOT\KEY\..." with ROOT one of the four root names or HKCR, HKCU, HKLM,
// HKU; the key path below it must not be empty.
bool readRegistryPath(const std::string& text, int* root, std::string* path, std::string* problem);

// A full folder or file path: a placeholder ({target} only when
// `allowTarget`) or a drive ("C:"), then optionally a backslash and a
// relative path that stays below it. Forward slashes count as backslashes.
bool readFullPath(const std::string& text, bool allowTarget, std::string* path,
                  std::string* problem);

// A relative path that stays below its folder ("." for the folder itself,
// which gives the empty path). Forward slashes count as backslashes.
bool readRelativePath(const std::string& text, std::string* path, std::string* problem);

// A payload file, or with `wildcards` a pattern whose last part may hold *
// and ?.
bool readPayloadSource(const std::string& text, bool wildcards, std::string* source,
                       std::string* problem);

// A destination folder written as a placeholder and an optional relative
// path ("{system}", "{program files}\Common Files\Veltra").
bool readPlacedFolder(const std::string& text, PlacedPath* folder, std::string* problem);

}  // namespace setup

#endif
