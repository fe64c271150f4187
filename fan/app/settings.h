// The settings file: the executable's name with ".ini", beside it.
// Each call is one complete read or write; nothing is cached, except that
// the writes made inside an Ini_Batch go to the file together.
#pragma once

#include <string>

#include "app/brizel.h"

namespace brizel::app {

// The file's path, worked out afresh on every call.
std::string Ini_Path(Brizel& app);

// The stored value, trimmed of spaces; empty when missing.
std::string Get_Ini(Brizel& app, const std::string& section, const std::string& key);
// Whether the write was made (inside an Ini_Batch: gathered); when it was
// not, the platform has told the user why and the old file stays whole.
bool Put_Ini(Brizel& app, const std::string& section, const std::string& key,
             const std::string& value);

// While one lives, Put_Ini only gathers its writes; when it ends (the
// outermost, where they nest) they are made in their order in one
// replacement of the file. A save of several keys is one such batch, so
// whatever ends the program in its middle leaves the old file or the new one.
class Ini_Batch {
 public:
  explicit Ini_Batch(Brizel& app);
  ~Ini_Batch();  // Save(), unless it has run
  Ini_Batch(const Ini_Batch&) = delete;
  Ini_Batch& operator=(const Ini_Batch&) = delete;

  // Ends the batch now: the outermost makes the gathered writes. Whether they
  // were made (an inner one, or one with nothing gathered: true).
  bool Save();

 private:
  Brizel& app_;
  bool open_ = true;
};

// How numbers are written: integers as plain decimal; window positions
// (single precision twips) with at most seven significant digits.
std::string Integer_Text(std::int32_t value);
std::string Position_Text(float value);

}  // namespace brizel::app
