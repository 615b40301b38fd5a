#pragma once
// The transfer worker runs at the highest normal priority while it sends an
// entry and at normal priority while it polls an empty ring.
#include <optional>

namespace devicelink {

class WorkerPriority {
public:
    virtual ~WorkerPriority() = default;
    // Called on the worker thread itself.
    virtual void RaiseToHighestNormal() = 0;
    virtual void RestoreNormal() = 0;
};

// The worker thread's nice value: two steps above the one it started with
// while sending (best effort: without the right to raise it the worker stays
// at normal). Used by the worker thread alone.
class SystemWorkerPriority final : public WorkerPriority {
public:
    void RaiseToHighestNormal() override;
    void RestoreNormal() override;

private:
    std::optional<int> normalNice_;
};

} // namespace devicelink
