#pragma once
// A named pipe handed to a program as a file name, whose reader comes only late: a
// program that opens it for writing waits inside open() until then, as it would
// for good with no reader at all. The reader then takes everything written, so that
// the program goes on and the test can say what happened instead of hanging.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class LateReaderPipe {
public:
    // Makes the pipe at `path`; the reader opens it `readerAfter` from now unless
    // Finish() came first.
    LateReaderPipe(std::string path, std::chrono::milliseconds readerAfter);
    ~LateReaderPipe();
    LateReaderPipe(const LateReaderPipe&) = delete;
    LateReaderPipe& operator=(const LateReaderPipe&) = delete;

    bool Made() const { return made_; }

    struct Seen {
        bool readerCame = false;    // the reader had to come: nothing ended before it
        bool writerOpened = false;  // a writer opened the pipe (and waited for the reader)
        std::int64_t bytes = 0;     // what was written into the pipe
    };
    // Ends the reader, after taking what is left in the pipe.
    Seen Finish();

private:
    void Read();

    std::string path_;
    std::chrono::milliseconds readerAfter_;
    bool made_ = false;
    std::mutex mutex_;
    std::condition_variable finishing_;
    bool finish_ = false;
    std::atomic<bool> readerCame_{false};
    std::atomic<bool> writerOpened_{false};
    std::atomic<std::int64_t> bytes_{0};
    std::thread reader_;
};

} // namespace testsupport
