/*
 * Passes frames from a producer to one writer thread by circulating buffer indices between a free
 * list and a waiting queue, both guarded by one mutex. The caller starts the queue, repeats
 * acquire, fill and submit, then finishes to drain and join. One condition variable serves both
 * directions, so every change wakes all waiters and each rechecks its own predicate.
 */
#include "capture/frame_queue.h"

#include <ctime>

namespace capture {

namespace {

double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void runWriter(FrameQueue* queue) {
  const double cpuStart = threadCpuSeconds();
  for (;;) {
    std::pair<int64_t, size_t> job;
    {
      std::unique_lock<std::mutex> lock(queue->mutex);
      queue->changed.wait(lock, [queue] { return !queue->waiting.empty() || queue->closing; });
      // Closing ends the loop only once nothing waits, so frames submitted before the finish are
      // still taken.
      if (queue->waiting.empty()) break;
      job = queue->waiting.front();
      queue->waiting.pop_front();
    }
    bool ok = true;
    std::string error;
    {
      std::unique_lock<std::mutex> lock(queue->mutex);
      ok = !queue->failed;
    }
    // Runs without the lock so the producer can go on; the index is in neither list now, so the
    // buffer is the writer's alone.
    if (ok) ok = queue->write(job.first, queue->buffers[job.second].data(), error);
    {
      std::lock_guard<std::mutex> lock(queue->mutex);
      // The first error is kept. Later jobs skip the write but still return their buffers.
      if (!ok && !queue->failed) {
        queue->failed = true;
        queue->error = error;
      }
      queue->freeBuffers.push_back(job.second);
    }
    queue->changed.notify_all();
  }
  queue->writerCpuSeconds = threadCpuSeconds() - cpuStart;
}

}  // namespace

void startFrameQueue(FrameQueue& queue, size_t frameBytes, size_t poolSize, FrameWriterFn write) {
  queue.frameBytes = frameBytes;
  queue.write = std::move(write);
  queue.buffers.assign(poolSize, std::vector<uint8_t>(frameBytes));
  for (size_t i = 0; i < poolSize; ++i) queue.freeBuffers.push_back(i);
  // Started last, because the thread reads the fields set above.
  queue.writer = std::thread(runWriter, &queue);
}

uint8_t* acquireFrameBuffer(FrameQueue& queue, size_t& buffer) {
  std::unique_lock<std::mutex> lock(queue.mutex);
  queue.changed.wait(lock, [&queue] { return !queue.freeBuffers.empty() || queue.failed; });
  if (queue.failed) return nullptr;
  buffer = queue.freeBuffers.back();
  queue.freeBuffers.pop_back();
  return queue.buffers[buffer].data();
}

void submitFrame(FrameQueue& queue, int64_t frame, size_t buffer) {
  {
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.waiting.emplace_back(frame, buffer);
  }
  queue.changed.notify_all();
}

bool finishFrameQueue(FrameQueue& queue, std::string& error) {
  if (queue.writer.joinable()) {
    {
      std::lock_guard<std::mutex> lock(queue.mutex);
      queue.closing = true;
    }
    queue.changed.notify_all();
    queue.writer.join();
  }
  // After the join no other thread writes these fields, so no lock is needed.
  if (queue.failed) error = queue.error;
  return !queue.failed;
}

}  // namespace capture
