#include "import/import_capture.h"

namespace corvane {

// Placeholder until the capture import lands.
void ImportCapture(App&, const std::string&) {}

}  // namespace corvane
