#pragma once
// Reading a capture file into the database.

#include <string>

#include "core/app.h"

namespace corvane {

void ImportCapture(App& app, const std::string& fileName);

}  // namespace corvane
