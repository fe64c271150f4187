/*
 * Builds a region once per block and hands out copies. The lookup compares only address and byte
 * count, not contents, so a block must stay unchanged at its address while the cache lives.
 */
#include "platform/win32/win32_regions.h"

namespace brizel::platform::win32 {
namespace {

HRGN BuildRegion(const std::int32_t* region_data, int byte_count) {
  const XFORM identity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
  return ExtCreateRegion(&identity, static_cast<DWORD>(byte_count),
                         reinterpret_cast<const RGNDATA*>(region_data));
}

}  // namespace

RegionCache::~RegionCache() {
  for (int i = 0; i < count_; ++i) DeleteObject(entries_[static_cast<std::size_t>(i)].prepared);
}

HRGN RegionCache::Create(const std::int32_t* region_data, int byte_count) {
  if (!region_data || byte_count <= 0) return nullptr;
  HRGN prepared = nullptr;
  for (int i = 0; i < count_; ++i) {
    const Entry& entry = entries_[static_cast<std::size_t>(i)];
    if (entry.data == region_data && entry.byte_count == byte_count) {
      prepared = entry.prepared;
      break;
    }
  }
  if (!prepared) {
    HRGN built = BuildRegion(region_data, byte_count);
    if (!built) return nullptr;
    // With the table full, the caller gets the built region itself; it is not entered, so the
    // destructor won't delete it.
    if (count_ == static_cast<int>(entries_.size())) return built;
    entries_[static_cast<std::size_t>(count_++)] = {region_data, byte_count, built};
    prepared = built;
  }
  // CombineRgn needs an existing destination; RGN_COPY overwrites this empty one.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  if (!copy) return nullptr;
  if (CombineRgn(copy, prepared, nullptr, RGN_COPY) == ERROR) {
    DeleteObject(copy);
    return nullptr;
  }
  return copy;
}

}  // namespace brizel::platform::win32
