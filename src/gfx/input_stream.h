#pragma once
// Byte sources the JPEG decoder pulls a file's bytes from.
#include <cstdint>
#include <cstdio>

class InputStream {
 public:
  virtual ~InputStream() = default;

  // Fills up to maxBytes bytes of `buffer`. Returns the number of bytes read
  // (maxBytes unless the data ended), 0 with endReached set when the end had
  // already been reached, or -1 on a read error or when there is nothing to
  // read from. endReached is only ever set to true, never cleared.
  virtual int read(uint8_t* buffer, int maxBytes, bool& endReached) = 0;

  // Called when a decoder takes the stream over and when it gives it up.
  virtual void beginDecoding() {}
  virtual void endDecoding() {}

  // Total bytes the stream holds from its start, or -1 when unknown. The
  // decoder uses it to refuse a header that declares more pixels than the
  // data could encode, before it allocates anything for them.
  virtual int64_t byteCount() const { return -1; }
};

// Reads a file from disk. Holds at most one open file.
class FileInputStream final : public InputStream {
 public:
  FileInputStream() = default;
  ~FileInputStream() override;
  FileInputStream(const FileInputStream&) = delete;
  FileInputStream& operator=(const FileInputStream&) = delete;

  // Closes any open file, clears the end and error flags and opens `path`
  // for binary reading. Returns false when it cannot be opened (errno says
  // why); the stream then holds no file.
  bool open(const char* path);
  void close();
  bool isOpen() const { return file_ != nullptr; }

  // No file open: -1. End flag already set: 0 and endReached. Error flag
  // already set: -1. maxBytes bytes read: maxBytes. Fewer read because of a
  // read error: -1 and the error flag is set. Fewer read at the end of the
  // file: that number, endReached and the end flag is set. A negative
  // maxBytes reads nothing and returns -1.
  int read(uint8_t* buffer, int maxBytes, bool& endReached) override;

  bool endOfFile() const { return endOfFile_; }
  bool readError() const { return readError_; }

  // The size of the open regular file, taken when it was opened; -1 when no
  // file is open or it is not a regular file (a pipe, a device).
  int64_t byteCount() const override { return byteCount_; }

 private:
  std::FILE* file_ = nullptr;
  bool endOfFile_ = false;
  bool readError_ = false;
  int64_t byteCount_ = -1;
};

// Reads bytes already in memory (not owned; they must outlive the stream),
// with the same results as FileInputStream over a file of those bytes.
class MemoryInputStream final : public InputStream {
 public:
  MemoryInputStream(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

  int read(uint8_t* buffer, int maxBytes, bool& endReached) override;
  int64_t byteCount() const override { return static_cast<int64_t>(size_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool endOfData_ = false;
};
