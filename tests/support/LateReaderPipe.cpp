#include "support/LateReaderPipe.h"

#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

LateReaderPipe::LateReaderPipe(std::string path, std::chrono::milliseconds readerAfter)
    : path_(std::move(path)), readerAfter_(readerAfter)
{
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    if (made_)
        reader_ = std::thread([this] { Read(); });
}

LateReaderPipe::~LateReaderPipe()
{
    Finish();
}

void LateReaderPipe::Read()
{
    {
        std::unique_lock lock(mutex_);
        if (finishing_.wait_for(lock, readerAfter_, [this] { return finish_; }))
            return;
    }
    readerCame_ = true;
    // Without blocking: the open succeeds with or without a writer, and lets a
    // writer that waits in its own open go on.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return;
    char buffer[65536];
    for (;;) {
        bool last = false;
        {
            std::lock_guard lock(mutex_);
            last = finish_;
        }
        pollfd p{fd, POLLIN, 0};
        // A hang-up is only reported once a writer has opened the pipe after this
        // reader, and closed it again.
        if (::poll(&p, 1, last ? 0 : 50) > 0 && (p.revents & POLLHUP))
            writerOpened_ = true;
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
            bytes_ += n;
            writerOpened_ = true;
        }
        if (last)
            break;
    }
    ::close(fd);
}

LateReaderPipe::Seen LateReaderPipe::Finish()
{
    {
        std::lock_guard lock(mutex_);
        finish_ = true;
    }
    finishing_.notify_all();
    if (reader_.joinable())
        reader_.join();
    return {readerCame_, writerOpened_, bytes_};
}

} // namespace testsupport
