#include "record_layer.h"

namespace record_tool {

std::string wrapLayer(const std::string& content, LayerMasks masks) {
  std::string layer;
  layer.reserve(content.size() + kLayerOverhead);
  unsigned char mask = static_cast<unsigned char>(masks.start + masks.step);
  for (char c : content) {
    layer.push_back(static_cast<char>(static_cast<unsigned char>(c) + mask));
    mask = static_cast<unsigned char>(mask + masks.step);
  }
  layer.push_back(static_cast<char>(masks.step));
  layer.push_back(static_cast<char>(masks.start));
  unsigned char sums[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  for (size_t i = 0; i < layer.size(); ++i)
    sums[i % 8] = static_cast<unsigned char>(sums[i % 8] + static_cast<unsigned char>(layer[i]));
  for (unsigned char sum : sums) layer.push_back(static_cast<char>(sum));
  return layer;
}

int peelLayer(const std::string& layer, std::string& content,
              LayerMasks& masks, unsigned& badChecks) {
  if (layer.size() < kLayerOverhead) return PeelTooShort;
  const size_t n = layer.size() - kLayerOverhead;
  unsigned char sums[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  for (size_t i = 0; i < n + 2; ++i)
    sums[i % 8] = static_cast<unsigned char>(sums[i % 8] + static_cast<unsigned char>(layer[i]));
  masks.step = static_cast<unsigned char>(layer[n]);
  masks.start = static_cast<unsigned char>(layer[n + 1]);
  badChecks = 0;
  for (unsigned k = 0; k < 8; ++k)
    if (sums[k] != static_cast<unsigned char>(layer[n + 2 + k])) badChecks |= 1u << k;
  content.assign(layer, 0, n);
  unsigned char mask = static_cast<unsigned char>(masks.start + masks.step);
  for (size_t i = 0; i < n; ++i) {
    content[i] = static_cast<char>(static_cast<unsigned char>(content[i]) - mask);
    mask = static_cast<unsigned char>(mask + masks.step);
  }
  return badChecks == 0 ? PeelOk : PeelCheckFailed;
}

}  // namespace record_tool
