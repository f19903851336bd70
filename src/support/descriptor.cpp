#include "support/descriptor.hpp"

#include <unistd.h>

#include <utility>

#include "support/errors.hpp"

Descriptor::~Descriptor() {
  if (descriptor != -1) ::close(descriptor);
}

void Descriptor::close() {
  if (::close(std::exchange(descriptor, -1)) == 0) return;
  // An interrupted close has released the number already, so it must not be made again.
  if (const int error = errno; error != EINTR && error != EINPROGRESS) {
    throw Errno(error, "Error closing file");
  }
}
