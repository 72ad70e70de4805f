/*
 * Delivers bytes in chunks from a file or from memory, and remembers the end so that later reads
 * return 0 at once.
 */
#include "gfx/input_stream.h"

#include <sys/stat.h>

#include <cstring>

FileInputStream::~FileInputStream() { close(); }

bool FileInputStream::open(const char* path) {
  close();
  endOfFile_ = false;
  readError_ = false;
  byteCount_ = -1;
  file_ = std::fopen(path, "rb");
  if (!file_) return false;
  struct stat info {};
  if (fstat(fileno(file_), &info) == 0 && S_ISREG(info.st_mode)) byteCount_ = info.st_size;
  return true;
}

// The end and error flags outlive this call; open() clears them.
void FileInputStream::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  byteCount_ = -1;
}

int FileInputStream::read(uint8_t* buffer, int maxBytes, bool& endReached) {
  if (!file_) return -1;
  if (endOfFile_) {
    endReached = true;
    return 0;
  }
  if (readError_ || maxBytes < 0) return -1;
  const size_t got = std::fread(buffer, 1, static_cast<size_t>(maxBytes), file_);
  // A full read leaves the end unmarked even if it took the last byte: 10 bytes read 5 at a time
  // give 5, 5, then 0 with endReached.
  if (got == static_cast<size_t>(maxBytes)) return maxBytes;
  if (std::ferror(file_)) {
    readError_ = true;
    return -1;
  }
  endOfFile_ = true;
  endReached = true;
  return static_cast<int>(got);
}

int MemoryInputStream::read(uint8_t* buffer, int maxBytes, bool& endReached) {
  if (endOfData_) {
    endReached = true;
    return 0;
  }
  // Tested after the end flag, as in the file stream, so a negative request past the end gives 0.
  if (maxBytes < 0) return -1;
  const size_t left = size_ - pos_;
  const size_t n = left < static_cast<size_t>(maxBytes) ? left : static_cast<size_t>(maxBytes);
  if (n > 0) std::memcpy(buffer, data_ + pos_, n);
  pos_ += n;
  if (n < static_cast<size_t>(maxBytes)) {
    endOfData_ = true;
    endReached = true;
  }
  return static_cast<int>(n);
}
