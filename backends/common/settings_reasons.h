// Why a settings file is not read or not saved, in the words every backend
// tells the user (after "cannot be read: " or "could not be saved: ").
#pragma once

namespace brizel::backend {

// A file over the size limit, met when it is read.
inline constexpr char kTooLargeToRead[] =
    "it is larger than 1 MiB, so it is no settings file; it is left as it is";
// A save that would carry the file over the size limit.
inline constexpr char kWouldGrowTooLarge[] =
    "it would grow larger than 1 MiB, which no start reads; it is left as it was";

}  // namespace brizel::backend
