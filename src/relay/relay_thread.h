#pragma once
// The relay beside the screens, on a thread of its own: it runs from Start until the object
// goes, and keeps the last line it said for the screens to show (they never wait for it).

#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/stop_request.h"
#include "relay/relay.h"

namespace corvane {

class RelayThread {
public:
    // Starts listening and relaying; what fails at the start is returned as Relay::Start gives it.
    static Status Start(const RelayOptions& options, std::unique_ptr<RelayThread>& started);
    ~RelayThread();
    RelayThread(const RelayThread&) = delete;
    RelayThread& operator=(const RelayThread&) = delete;

    // The last line the relay said or complained, "Listening on ..." at first.
    std::string LastNews() const;

private:
    RelayThread() = default;
    void Note(const std::string& line);

    std::unique_ptr<Relay> relay_;
    StopRequest stop_;
    mutable std::mutex mutex_;
    std::string news_;
    std::thread thread_;
};

// The capture the relay writes beside a data file: its name with ".cap" for ".crv" (or added).
std::string CaptureBeside(const std::string& dataFile);

}  // namespace corvane
