/*
 * Keeps one process-wide pointer to the back-end in use, null meaning the termios one, which is
 * built at its first use. The pointer doesn't own its target, so an installed back-end must
 * outlive its use.
 */
#include "platform/d2xx/PortBackend.h"

#include "platform/d2xx/TermiosPortBackend.h"

#include <atomic>

namespace d2xx {

namespace {

std::atomic<PortBackend*> installedBackend{nullptr};

PortBackend& TermiosBackend()
{
    static TermiosPortBackend backend;
    return backend;
}

} // namespace

void SetPortBackend(PortBackend* backend)
{
    installedBackend.store(backend, std::memory_order_release);
}

PortBackend& CurrentPortBackend()
{
    PortBackend* backend = installedBackend.load(std::memory_order_acquire);
    return backend ? *backend : TermiosBackend();
}

ScopedPortBackend::ScopedPortBackend(PortBackend& backend)
    : previous_(installedBackend.load(std::memory_order_acquire))
{
    SetPortBackend(&backend);
}

// Nested scopes must end in reverse order, or one of them puts back a back-end whose own scope has
// ended.
ScopedPortBackend::~ScopedPortBackend()
{
    SetPortBackend(previous_);
}

} // namespace d2xx
