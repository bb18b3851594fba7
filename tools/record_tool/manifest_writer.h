// Writes a manifest back as text in the format of manifest_reader.h, so that
// parseManifest of the text gives the same record bytes.
#ifndef TOOLS_RECORD_TOOL_MANIFEST_WRITER_H
#define TOOLS_RECORD_TOOL_MANIFEST_WRITER_H

#include <string>

#include "manifest.h"

namespace record_tool {

// Lines end with LF. Texts that would not read back as they are (edge
// spaces, control bytes, a leading quote, ...) are written in quotes.
std::string writeManifest(const Manifest& manifest);

// `text` in quotes with the manifest's escapes.
std::string quoteText(const std::string& text);

}  // namespace record_tool

#endif
