// Outlines prepared once. The fan passes the same few constant blocks of
// rectangles (one per outline slot) at every spin tick; a backend turns each
// block into its native form once and keeps it.
//
// A block is the same when it is passed at the same address with the same
// count and the same rectangles; a block changed in place is prepared afresh.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace brizel::backends::common {

// Rectangles as CreateOutline takes them: false for a negative count, or none
// given for a positive one.
inline bool IsOutlineBlock(const std::int32_t* rects, int count) {
  return count >= 0 && (count == 0 || rects);
}

template <typename Prepared>
class OutlineCache {
 public:
  // The prepared form of the block: the one kept, or what `prepare(rects,
  // count)` makes (a std::unique_ptr<Prepared>, empty when refused), kept from
  // then on. Null for a block that is not one, or refused. The blocks the fan
  // passes live as long as the process, so they are kept as long.
  template <typename Prepare>
  Prepared* Get(const std::int32_t* rects, int count, Prepare&& prepare) {
    if (!IsOutlineBlock(rects, count)) return nullptr;
    const std::size_t bytes = sizeof(std::int32_t) * 4 * static_cast<std::size_t>(count);
    for (Entry& e : entries_) {
      if (e.rects != rects || e.words.size() * sizeof(std::int32_t) != bytes) continue;
      if (bytes == 0 || std::memcmp(e.words.data(), rects, bytes) == 0) return e.prepared.get();
      std::unique_ptr<Prepared> made = prepare(rects, count);
      if (!made) return nullptr;
      e.words.assign(rects, rects + 4 * count);
      e.prepared = std::move(made);
      return e.prepared.get();
    }
    std::unique_ptr<Prepared> made = prepare(rects, count);
    if (!made) return nullptr;
    entries_.push_back(Entry{rects, std::vector<std::int32_t>(rects, rects + 4 * count), std::move(made)});
    return entries_.back().prepared.get();
  }

  // Forgets every prepared block (a new scale, say).
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    const std::int32_t* rects;
    std::vector<std::int32_t> words;  // the rectangles as they were, to tell a changed block
    std::unique_ptr<Prepared> prepared;
  };
  std::vector<Entry> entries_;
};

}  // namespace brizel::backends::common
