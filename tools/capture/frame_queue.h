#pragma once
// Frames handed from the render thread to one writer thread through a small
// pool of picture buffers. The render thread blocks only when every buffer
// is still waiting to be written, which keeps memory bounded and lets
// encoding run beside rendering.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace capture {

// Writes one picture (B, G, R, X bytes, top row first) of frame `frame`.
// Returns false with `error` to stop the capture.
using FrameWriterFn = std::function<bool(int64_t frame, const uint8_t* bgrx, std::string& error)>;

struct FrameQueue {
  size_t frameBytes = 0;
  FrameWriterFn write;
  std::vector<std::vector<uint8_t>> buffers;

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<size_t> freeBuffers;
  std::deque<std::pair<int64_t, size_t>> waiting;  // (frame, buffer), in order
  bool closing = false;
  bool failed = false;
  std::string error;
  double writerCpuSeconds = 0.0;  // the writer thread's CPU time, known after the join
  std::thread writer;
};

// Makes `poolSize` buffers of `frameBytes` and starts the writer thread.
void startFrameQueue(FrameQueue& queue, size_t frameBytes, size_t poolSize, FrameWriterFn write);

// A free buffer to fill; waits while all are in use. Returns nullptr once the
// writer has failed (the error is in queue.error).
uint8_t* acquireFrameBuffer(FrameQueue& queue, size_t& buffer);

// Hands a filled buffer over; frames are written in the order submitted.
void submitFrame(FrameQueue& queue, int64_t frame, size_t buffer);

// Writes what is waiting (or drops it after a failure), stops the writer
// thread and returns false with `error` if any write failed.
bool finishFrameQueue(FrameQueue& queue, std::string& error);

}  // namespace capture
