#pragma once
// The transfer worker runs at the highest normal priority while it sends an
// entry and at normal priority while it polls an empty ring.
namespace devicelink {

class WorkerPriority {
public:
    virtual ~WorkerPriority() = default;
    // Called on the worker thread itself.
    virtual void RaiseToHighestNormal() = 0;
    virtual void RestoreNormal() = 0;
};

// The system's thread priority (best effort: where the system refuses, the
// worker simply stays at normal).
class SystemWorkerPriority final : public WorkerPriority {
public:
    void RaiseToHighestNormal() override;
    void RestoreNormal() override;
};

} // namespace devicelink
