#pragma once

// The owner of an open file descriptor.
class Descriptor {
 public:
  explicit Descriptor(int owned) : descriptor(owned) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  // Closes the descriptor if it is still open, and says nothing of a failure.
  ~Descriptor();

  int number() const { return descriptor; }

  // Closes the descriptor now. Raises `Errno` on failure, after which it is closed all the same.
  void close();

 private:
  int descriptor;
};
