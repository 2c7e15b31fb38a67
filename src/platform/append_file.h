#pragma once
// A file that grows by appending, each write reaching the file at once (a reader following it sees
// every write as soon as it is made). Opening never blocks: a named pipe without a reader is
// refused.

#include <string>
#include <string_view>

#include "core/status.h"

namespace corvane {

class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile() { Close(); }
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens path for appending, creating it when there is none; a folder is refused.
    Status Open(const std::string& path);
    Status Append(std::string_view bytes);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace corvane
