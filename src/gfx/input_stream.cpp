#include "gfx/input_stream.h"

FileInputStream::~FileInputStream() { close(); }

bool FileInputStream::open(const char* path) {
  close();
  endOfFile_ = false;
  readError_ = false;
  file_ = std::fopen(path, "rb");
  return file_ != nullptr;
}

void FileInputStream::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

int FileInputStream::read(uint8_t* buffer, int maxBytes, bool& endReached) {
  if (!file_) return -1;
  if (endOfFile_) {
    endReached = true;
    return 0;
  }
  if (readError_ || maxBytes < 0) return -1;
  const size_t got = std::fread(buffer, 1, static_cast<size_t>(maxBytes), file_);
  if (got == static_cast<size_t>(maxBytes)) return maxBytes;
  if (std::ferror(file_)) {
    readError_ = true;
    return -1;
  }
  endOfFile_ = true;
  endReached = true;
  return static_cast<int>(got);
}
