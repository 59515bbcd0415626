#pragma once
// Storage of a document's element records in segments of 65,536 records, so
// that growing a large index never moves records of full segments and never
// copies more than one segment.

#include <cstdint>
#include <vector>

#include "markup/element_record.h"

namespace tovrelo {

class ElementIndex {
  public:
    static constexpr int kSegmentBits = 16;
    static constexpr int kSegmentSize = 1 << kSegmentBits;

    ElementIndex() = default;
    ~ElementIndex() { Release(); }
    ElementIndex(const ElementIndex&) = delete;
    ElementIndex& operator=(const ElementIndex&) = delete;
    ElementIndex(ElementIndex&& other) noexcept;
    ElementIndex& operator=(ElementIndex&& other) noexcept;

    ElementRecord& operator[](ElementIndexValue index) {
        return segments_[index >> kSegmentBits][index & (kSegmentSize - 1)];
    }
    const ElementRecord& operator[](ElementIndexValue index) const {
        return segments_[index >> kSegmentBits][index & (kSegmentSize - 1)];
    }

    // Number of records that can be used without growing.
    int Capacity() const { return capacity_; }

    // One growth step towards target records: makes a partly used last
    // segment full before starting another, and never adds more than one new
    // segment (a target beyond the end of the next segment is cut there).
    void GrowStep(int target);
    // Grows step by step until at least target records fit.
    void Reserve(int target);
    // Frees every segment; the capacity becomes 0.
    void Release();

  private:
    void ResizeLastSegment(int records);

    std::vector<ElementRecord*> segments_;
    int capacity_ = 0;
};

}  // namespace tovrelo
