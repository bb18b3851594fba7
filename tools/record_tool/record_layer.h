// The two scrambled layers of an uninstall record, seen from the writing
// side. A layer is the content scrambled with a running mask, then the two
// mask bytes, then eight column sums over everything before them.
#ifndef TOOLS_RECORD_TOOL_RECORD_LAYER_H
#define TOOLS_RECORD_TOOL_RECORD_LAYER_H

#include <string>

namespace record_tool {

// The mask of one layer: byte i of the content gains
// start + (i + 1) * step, modulo 256.
struct LayerMasks {
  unsigned char step;
  unsigned char start;
};

// The masks of a whole record: inner wraps recordText, outer wraps the
// inner layer and gives the body.
struct RecordMasks {
  LayerMasks inner;
  LayerMasks outer;
};

// Overhead of one layer: the two mask bytes and the eight check bytes.
const unsigned kLayerOverhead = 10;

// The layer holding `content`: content.size() + 10 bytes.
std::string wrapLayer(const std::string& content, LayerMasks masks);

// Results of peelLayer.
enum PeelResult {
  PeelOk = 1,
  PeelTooShort = -1,     // fewer than 10 bytes
  PeelCheckFailed = -2,  // some stored check byte differs from its sum
};

// Takes one layer apart. On PeelOk and PeelCheckFailed, `content` holds the
// unscrambled content and `masks` the stored mask bytes, and `badChecks`
// has bit k set for every check byte k that does not match (0 on PeelOk).
// On PeelTooShort the outputs are unchanged.
int peelLayer(const std::string& layer, std::string& content,
              LayerMasks& masks, unsigned& badChecks);

}  // namespace record_tool

#endif
