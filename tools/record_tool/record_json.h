// The findings of show as one JSON object, for scripts. Strings carry the
// record's bytes one for one: byte b is the code point U+00bb.
#ifndef TOOLS_RECORD_TOOL_RECORD_JSON_H
#define TOOLS_RECORD_TOOL_RECORD_JSON_H

#include <string>

#include "installed_copy.h"
#include "manifest.h"

namespace record_tool {

// {"ok": true, "recordOffset": .., "bodyLength": .., "masks": {..},
//  "productName": .., "preUninstallMode": .., "preUninstallProgram": ..,
//  "header": .. (only for an unusual header), "shared": [lines],
//  "backups": [[fields]], "files": [lines], "directories": [lines],
//  "registry": {"roots": [..]} or {"raw": .., "problem": ..},
//  "recordText": ..}
// or {"ok": false, "result": code, "error": sentence, and what was learnt
// before the failure: sizes, masks, "badCheckBytes": [k, ...]}.
// `manifest` is used only when check.result is CheckOk.
std::string checkToJson(const RecordCheck& check, const Manifest& manifest);

}  // namespace record_tool

#endif
