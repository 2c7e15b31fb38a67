#pragma once
// Writing a whole text (an export) into a file that is created, emptied or appended to. The
// error's message is the system's reason alone; the caller names the file.

#include <functional>
#include <string>

#include "core/status.h"

namespace corvane {

enum class WriteMode {
    Replace,   // create the file, or empty an existing one, and write anew
    Append,    // add after the existing contents (create the file when there is none)
};

// Where a write failed, so that the caller can tell "cannot open" from "failed part-way".
enum class WriteStage { Open, Write };

// Opens path, then writes the text that makeText gives (made only once the file is open, so that
// a file that cannot be opened is told before any work). Nothing blocks: a named pipe without a
// reader is refused at once. A write that fails part-way (a full disk) is taken back: a file this
// call created is removed, another is cut back to the length it had, so that no silently short
// file is left behind.
Status WriteTextFile(const std::string& path, WriteMode mode, const std::function<std::string()>& makeText,
                     WriteStage* failedAt = nullptr);

}  // namespace corvane
