#pragma once
// A request to stop a loop that waits on descriptors: the read end of a pipe becomes readable.
// SIGINT and SIGTERM make the request while a StopOnSignals guard lives, so the loop ends
// cleanly where it stands, instead of the program dying half-way through a write.

namespace corvane {

class StopRequest {
public:
    StopRequest();
    ~StopRequest();
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    // The descriptor to wait on; readable once stop is requested.
    int Fd() const { return read_; }
    // Safe from a signal handler and from any thread.
    void Request();
    bool Requested() const;

private:
    friend class StopOnSignals;
    int read_ = -1, write_ = -1;
};

// While it lives, SIGINT and SIGTERM request stop (and interrupt blocking calls) instead of
// ending the program; the earlier handling comes back when it goes. One at a time.
class StopOnSignals {
public:
    explicit StopOnSignals(StopRequest& request);
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;
};

}  // namespace corvane
