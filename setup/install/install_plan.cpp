#include "install/install_plan.h"

namespace setup_install {

std::string textValueData(const std::string& text) { return text + '\0'; }

std::string dwordValueData(uint32_t value) {
  std::string data;
  for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>(value >> (8 * i)));
  return data;
}

}  // namespace setup_install
