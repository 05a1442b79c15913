// Counts every heap allocation of the benchmark process, so benchmarks can report
// allocations per frame as a counter.
#pragma once

long long allocationCount();

// Allocations made while it lives.
class AllocationScope {
  public:
    AllocationScope() : m_start(allocationCount()) {}
    long long count() const { return allocationCount() - m_start; }

  private:
    long long m_start;
};
