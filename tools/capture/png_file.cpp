#include "capture/png_file.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "capture/host.h"

namespace capture {

namespace {

// libpng reports errors through longjmp; the message is kept for the caller.
// A failed write keeps the system's reason (the disk full, the file-size
// limit) instead of libpng's own "Write Error".
struct PngErrors {
  std::string message;
  std::FILE* file = nullptr;
  int writeErrno = 0;
};

void onPngError(png_structp png, png_const_charp message) {
  auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
  if (errors) errors->message = errors->writeErrno ? describeWriteError(errors->writeErrno) : message;
  png_longjmp(png, 1);
}

void writeToFile(png_structp png, png_bytep data, png_size_t size) {
  auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
  if (std::fwrite(data, 1, size, errors->file) == size) return;
  errors->writeErrno = errno != 0 ? errno : EIO;
  png_error(png, "write failed");
}

void flushFile(png_structp png) {
  auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
  std::fflush(errors->file);
}

void onPngWarning(png_structp, png_const_charp) {}

// The file being written; removed again unless it was completed, so a
// failed write leaves no partial picture behind.
struct File {
  std::string path;
  std::FILE* handle = nullptr;
  bool complete = false;
  ~File() {
    if (handle) std::fclose(handle);
    if (handle && !complete) std::remove(path.c_str());
  }
};

}  // namespace

std::string describeWriteError(int number) {
  std::string text = std::strerror(number);
  if (number == ENOSPC) text += " (the disk is full: free some space or write the frames to another disk)";
#ifdef EFBIG
  if (number == EFBIG)
    text += " (the file would pass the size limit for files, ulimit -f: raise it or write smaller files)";
#endif
  return text;
}

bool writePngBgrx(const std::string& path, const uint8_t* pixels, int width, int height,
                  PngCompression compression, std::string& error) {
  File file;
  file.path = path;
  file.handle = openForWriting(path);
  if (!file.handle) {
    error = path + ": cannot create: " + describeWriteError(errno);
    return false;
  }
  PngErrors errors;
  errors.file = file.handle;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, onPngError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = path + ": out of memory for the PNG encoder";
    return false;
  }
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[static_cast<size_t>(y)] = const_cast<png_bytep>(pixels + static_cast<size_t>(y) * width * 4);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = path + ": cannot write the PNG: " + errors.message;
    return false;
  }
  png_set_write_fn(png, &errors, writeToFile, flushFile);
  switch (compression) {
    case PngCompression::None:
      // Stored blocks: only the checksums cost anything.
      png_set_compression_level(png, 0);
      png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
      break;
    case PngCompression::Fast:
      // Run-length matching after the "sub" filter costs about a third less
      // time than zlib's fastest level on the show's pictures, for files of
      // about the same size.
      png_set_compression_level(png, 1);
      png_set_compression_strategy(png, Z_RLE);
      png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
      break;
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);  // the input has a fourth byte to drop
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.handle) != 0 || std::ferror(file.handle)) {
    error = path + ": cannot write: " + describeWriteError(errno);
    return false;
  }
  const int closed = std::fclose(file.handle);
  file.handle = nullptr;
  if (closed != 0) {
    error = path + ": cannot write: " + describeWriteError(errno);
    std::remove(path.c_str());
    return false;
  }
  file.complete = true;
  return true;
}

bool readPngRgb(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height,
                std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = path + ": " + image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

}  // namespace capture
