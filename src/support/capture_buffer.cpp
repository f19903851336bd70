#include "support/capture_buffer.hpp"

#include <algorithm>
#include <bit>
#include <utility>

#include "support/errors.hpp"

namespace {

constexpr std::size_t min_capacity = 64;
constexpr std::size_t max_size = std::size_t{1} << 30;

}  // namespace

void CaptureBuffer::append(std::string_view bytes) {
  if (bytes.size() > max_size - storage.size()) throw OverflowError();
  // Powers of two land on the limit, where the string's own growth could nearly double it.
  storage.reserve(std::bit_ceil(std::max(storage.size() + bytes.size(), min_capacity)));
  storage.append(bytes);
}

std::string CaptureBuffer::take() && { return std::move(storage); }
