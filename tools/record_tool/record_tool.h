// record_tool_lib: writing and reading uninstall records, for the recordtool
// program and for tests that make installed uninstallers in-process.
// Portable C++ without system calls; everything is in namespace record_tool.
//
// Making an installed copy from manifest text:
//   record_tool::Manifest manifest;
//   record_tool::ManifestError error;
//   if (record_tool::parseManifest(text, manifest, error) != record_tool::ManifestOk)
//     ... error.line, error.message ...
//   std::string recordText = record_tool::buildRecordText(manifest);
//   record_tool::RecordMasks masks = {{3, 7}, {5, 11}};  // inner, outer
//   record_tool::writeInstalledCopy(path, exeBytes, recordText, masks);
// or, for crafted records, any recordText bytes straight to
// makeInstalledCopy / writeInstalledCopy, and single layers with wrapLayer.
//
// Reading one back: checkInstalledCopy(fileBytes, check) gives a CheckResult
// (describeCheck says it in words), the masks found and recordText;
// describeRecordText(check.parts, manifest) and writeManifest(manifest)
// give the manifest text.
//
// Headers:
//   record_layer.h     wrapLayer, peelLayer, LayerMasks, RecordMasks
//   manifest.h         Manifest, RegistryTree, RegistryKey, RegistryValue
//   manifest_reader.h  parseManifest, and the manifest format
//   manifest_writer.h  writeManifest, quoteText
//   record_text.h      buildRecordText, splitRecordText, describeRecordText
//   registry_block.h   encodeRegistry, decodeRegistry
//   installed_copy.h   makeRecordBody, makeInstalledCopy, writeInstalledCopy,
//                      randomMasks, checkInstalledCopy, describeCheck,
//                      readFileBytes, writeFileBytes
//   record_json.h      checkToJson
#ifndef TOOLS_RECORD_TOOL_RECORD_TOOL_H
#define TOOLS_RECORD_TOOL_RECORD_TOOL_H

#include "installed_copy.h"
#include "manifest.h"
#include "manifest_reader.h"
#include "manifest_writer.h"
#include "record_json.h"
#include "record_layer.h"
#include "record_text.h"
#include "registry_block.h"

#endif
