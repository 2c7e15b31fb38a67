#include "core/data_file.h"

namespace corvane {

// Placeholders until the data file lands.
std::vector<uint8_t> EncodeDataFile(const Universe&) { return {}; }
Status DecodeDataFile(const std::vector<uint8_t>&, Universe&) { return Status::Error("not built yet"); }
Status SaveDataFile(const Universe&) { return Status::Error("not built yet"); }
void OpenDataFile(App&) {}
void NewDataFile(App&) {}

}  // namespace corvane
