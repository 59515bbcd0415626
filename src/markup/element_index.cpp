/*
 * Grows and releases ElementIndex's segmented record storage with malloc, realloc and free.
 * Reserve calls GrowStep until the capacity covers the target. Each step either resizes the last
 * segment, or first makes it full and then mallocs one new segment. Moves hand over the segment
 * pointers and leave the source empty with capacity 0, so its destructor frees nothing.
 */
#include "markup/element_index.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace tovrelo {

ElementIndex::ElementIndex(ElementIndex&& other) noexcept
    : segments_(std::move(other.segments_)), capacity_(std::exchange(other.capacity_, 0)) {
    // A moved-from vector need not be empty; clearing it keeps both objects from freeing the same
    // segments.
    other.segments_.clear();
}

ElementIndex& ElementIndex::operator=(ElementIndex&& other) noexcept {
    if (this != &other) {
        Release();
        segments_ = std::move(other.segments_);
        other.segments_.clear();
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void ElementIndex::Release() {
    for (ElementRecord* segment : segments_) {
        std::free(segment);
    }
    segments_.clear();
    segments_.shrink_to_fit();
    capacity_ = 0;
}

// Records are plain data, so the last segment can be resized with realloc,
// which often avoids the copy altogether.
void ElementIndex::ResizeLastSegment(int records) {
    ElementRecord*& segment = segments_.back();
    void* grown = std::realloc(segment, sizeof(ElementRecord) * static_cast<std::size_t>(records));
    if (grown == nullptr) {
        throw std::bad_alloc();
    }
    segment = static_cast<ElementRecord*>(grown);
}

void ElementIndex::GrowStep(int target) {
    if (target <= capacity_) {
        return;
    }
    // lastSegment is the segment of the last usable record, -1 with none. nextSegmentEnd is the
    // capacity with one more full segment. E.g. capacity 70000 gives lastSegment 1 and
    // nextSegmentEnd 196608, so a target of 300000 is cut to 196608.
    const int lastSegment = capacity_ == 0 ? -1 : (capacity_ - 1) >> kSegmentBits;
    const long long nextSegmentEnd = static_cast<long long>(lastSegment + 2) << kSegmentBits;
    if (target > nextSegmentEnd) {
        target = static_cast<int>(nextSegmentEnd);
    }
    const int targetSegment = (target - 1) >> kSegmentBits;
    // The target lies in the current last segment, so only that segment is reallocated. E.g.
    // capacity 100 to target 150 resizes segment 0 to 150 records.
    if (targetSegment == lastSegment) {
        ResizeLastSegment(target - (lastSegment << kSegmentBits));
        capacity_ = target;
        return;
    }
    // A partly used last segment is made full first, so every segment but the last holds
    // kSegmentSize records, as operator[] assumes.
    if (lastSegment >= 0 && capacity_ != ((lastSegment + 1) << kSegmentBits)) {
        ResizeLastSegment(kSegmentSize);
    }
    if (segments_.capacity() < static_cast<std::size_t>(targetSegment) + 1) {
        // Reserving about double keeps later segment pointers from reallocating the vector on each
        // new segment.
        segments_.reserve(2 * static_cast<std::size_t>(targetSegment) + 4);
    }
    // E.g. target 196608 from capacity 70000: segment 1 is grown to 65536 records, then segment 2
    // is malloced with 65536.
    const int records = target - (targetSegment << kSegmentBits);
    void* segment = std::malloc(sizeof(ElementRecord) * static_cast<std::size_t>(records));
    if (segment == nullptr) {
        throw std::bad_alloc();
    }
    segments_.push_back(static_cast<ElementRecord*>(segment));
    capacity_ = target;
}

void ElementIndex::Reserve(int target) {
    // Each GrowStep adds at most one segment, so a distant target takes several steps.
    while (capacity_ < target) {
        GrowStep(target);
    }
}

}  // namespace tovrelo
