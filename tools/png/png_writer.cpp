/*
 * Encodes 0xAARRGGBB pixels as a PNG held in memory, then writes it to disk in one go. Both public
 * writers lead to WriteChannels, which filters the rows into one byte string, has Zlib compress
 * it, and wraps the result in chunks. Inside Zlib, bytes become literals or back references, and
 * BitWriter packs their codes into the same vector that holds the header and checksum, so the
 * order of writes and flushes matters.
 */
#include "png_writer.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <initializer_list>

namespace brizel::tools {
namespace {

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// The length counts only the data, while the checksum covers the type and the data; hence the
// separate `body`.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4],
              const std::vector<std::uint8_t>& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutBigEndian(out, Crc32(body.data(), body.size()));
}

// Writes bits least significant first, as deflate wants them.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  // Bits(1, 1) followed by Bits(1, 2) sends 1, 1, 0 and leaves 3 in the low bits of the byte.
  void Bits(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
  }
  // A Huffman code goes most significant bit first.
  void Code(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  // Pads a partly filled byte with zero bits; on a byte boundary it adds nothing.
  void Flush() {
    if (used_ > 0) out_.push_back(current_);
    current_ = 0;
    used_ = 0;
  }

 private:
  void Bit(std::uint32_t b) {
    current_ |= static_cast<std::uint8_t>(b << used_);
    if (++used_ == 8) Flush();
  }
  std::vector<std::uint8_t>& out_;
  std::uint8_t current_ = 0;
  int used_ = 0;
};

// A literal or length symbol in the fixed Huffman code.
void Symbol(BitWriter& w, int symbol) {
  if (symbol < 144) w.Code(0x30 + symbol, 8);
  else if (symbol < 256) w.Code(0x190 + symbol - 144, 9);
  else if (symbol < 280) w.Code(symbol - 256, 7);
  else w.Code(0xC0 + symbol - 280, 8);
}

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                               33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Needs a length of 3..258 and a distance of 1..32768. Searching down from the largest base finds
// the right slot: length 20 has base 19 at index 12, so symbol 269 with 1 in two extra bits;
// distance 100 has base 97 at index 13, so code 13 with 3 in five extra bits. Starting at the top
// also gives 258 its own symbol, 285.
void Match(BitWriter& w, int length, int distance) {
  int l = 28;
  while (kLengthBase[l] > length) --l;
  Symbol(w, 257 + l);
  w.Bits(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
  int d = 29;
  while (kDistBase[d] > distance) --d;
  w.Code(static_cast<std::uint32_t>(d), 5);
  w.Bits(static_cast<std::uint32_t>(distance - kDistBase[d]), kDistExtra[d]);
}

// A zlib stream of one deflate block with the fixed Huffman code, matching
// each position against the last place its next three bytes were seen.
std::vector<std::uint8_t> Zlib(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> z = {0x78, 0x01};
  BitWriter w(z);
  w.Bits(1, 1);  // final block
  w.Bits(1, 2);  // fixed Huffman code
  constexpr int kWindow = 32768, kMaxMatch = 258;
  // Holds one position per hash, the latest, with -1 for none. Different triples may share a slot,
  // so a hit is only a candidate until the bytes are compared.
  std::vector<int> last(1 << 16, -1);
  auto hash = [&](std::size_t i) {
    return ((raw[i] << 10) ^ (raw[i + 1] << 5) ^ raw[i + 2]) & 0xFFFF;
  };
  std::size_t i = 0;
  while (i < raw.size()) {
    int length = 0, distance = 0;
    // The hash reads three bytes, so the last two positions can only be literals or the tail of a
    // match.
    if (i + 3 <= raw.size()) {
      const int h = hash(i);
      const int candidate = last[h];
      last[h] = static_cast<int>(i);
      if (candidate >= 0 && static_cast<int>(i) - candidate <= kWindow) {
        const std::size_t limit = std::min<std::size_t>(kMaxMatch, raw.size() - i);
        // The comparison may run past i into the bytes being matched, which deflate allows: a run
        // of one value becomes a match at distance 1.
        std::size_t n = 0;
        while (n < limit && raw[candidate + n] == raw[i + n]) ++n;
        if (n >= 3) {
          length = static_cast<int>(n);
          distance = static_cast<int>(i) - candidate;
        }
      }
    }
    if (length == 0) {
      Symbol(w, raw[i]);
      ++i;
      continue;
    }
    Match(w, length, distance);
    // Positions inside the match are recorded too, so later data can refer back to them.
    for (std::size_t k = 1; k < static_cast<std::size_t>(length); ++k)
      if (i + k + 3 <= raw.size()) last[hash(i + k)] = static_cast<int>(i + k);
    i += static_cast<std::size_t>(length);
  }
  Symbol(w, 256);  // end of block
  // The last partial byte must go out before the checksum, which is appended to `z` directly and
  // has to start on a byte boundary.
  w.Flush();
  PutBigEndian(z, Adler32(raw.data(), raw.size()));
  return z;
}

}  // namespace

// The value is inverted on entry and again on return, so passing an earlier result as `crc`
// continues that checksum over more data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t Adler32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t a = 1, b = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // Reducing at each step keeps both sums below 65521, so they cannot overflow and each fits its
    // 16-bit half of the result.
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

namespace {

// Each row: filter byte 2 (each byte less the one above it), then the
// channels (R, G, B, and A when `alpha`).
bool WriteChannels(const std::string& path, int width, int height,
                   const std::vector<std::uint32_t>& pixels, bool alpha) {
  // Alpha is the top byte of a pixel but the last channel in the file, so its shift comes last.
  const std::initializer_list<int> rgb_shifts = {16, 8, 0}, rgba_shifts = {16, 8, 0, 24};
  const std::initializer_list<int>& shifts = alpha ? rgba_shifts : rgb_shifts;
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(height) * (1 + shifts.size() * width));
  for (int y = 0; y < height; ++y) {
    raw.push_back(2);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      // The first row has nothing above it and is filtered against zeros. Rows that repeat the one
      // above become zeros, which compress into long matches.
      const std::uint32_t up = y > 0 ? pixels[static_cast<std::size_t>(y - 1) * width + x] : 0;
      // The cast keeps the low 8 bits, so the difference wraps within its channel: 10 under 12 is
      // stored as 254, and a reader gets 10 back from 254 + 12 modulo 256.
      for (int shift : shifts)
        raw.push_back(static_cast<std::uint8_t>((p >> shift) - (up >> shift)));
    }
  }
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  // 8 bits a channel, colour type 6 (RGBA) or 2 (RGB), no interlace.
  header.insert(header.end(), {8, static_cast<std::uint8_t>(alpha ? 6 : 2), 0, 0, 0});
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", Zlib(raw));
  PutChunk(out, "IEND", {});
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

}  // namespace

// The top byte of each pixel is ignored here.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& rgb) {
  return WriteChannels(path, width, height, rgb, false);
}

bool WritePngWithAlpha(const std::string& path, int width, int height,
                       const std::vector<std::uint32_t>& argb) {
  return WriteChannels(path, width, height, argb, true);
}

}  // namespace brizel::tools
