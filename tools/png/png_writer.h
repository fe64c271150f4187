// A minimal PNG writer: 8-bit RGB or RGBA, one deflate block with the fixed Huffman
// code (the tools' pictures are enlarged, so they squeeze well).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brizel::tools {

// Writes width x height pixels (0x00RRGGBB, row by row) to `path` as a PNG.
// Returns false if the file cannot be written.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& rgb);

// The same with an alpha channel: pixels 0xAARRGGBB.
bool WritePngWithAlpha(const std::string& path, int width, int height,
                       const std::vector<std::uint32_t>& argb);

// The CRC-32 of PNG chunks and the Adler-32 of zlib streams.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);

}  // namespace brizel::tools
